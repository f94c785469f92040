#include "number_to_text.h"

#include <cstring>

#include "powers_of_ten.h"

namespace calc {

namespace {

constexpr std::uint64_t kTenToThe15 = 1'000'000'000'000'000ULL;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four decimal digits of v < 10^4 at out[0..3].
inline void WriteFourDigits(char* out, std::uint64_t v) {
    std::memcpy(out, kPairs + 2 * (v / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (v % 100), 2);
}
constexpr std::uint64_t kTenToThe17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenToThe18 = 1'000'000'000'000'000'000ULL;

constexpr Extended kExtendedTenToThe17 = Extended::FromUnsigned(kTenToThe17);
constexpr Extended kExtendedTenToThe18 = Extended::FromUnsigned(kTenToThe18);

// s = TimesPowerOfTen(a, 18 - N) rounded to an integer, brought below 10^18.
inline Extended ScaleTo18Digits(Extended a, int& n) {
    Extended s = RoundToInteger(TimesPowerOfTen(a, 18 - n)).value;
    if (s >= kExtendedTenToThe18) {
        s = RoundToInteger(TimesPowerOfTen(s, -1)).value;
        ++n;
    }
    return s;
}

}  // namespace

DecimalForm ToDecimalForm(Extended value) {
    DecimalForm form;
    if (value.IsZero() || !value.IsFinite()) return form;

    const Extended a = Abs(value);
    int n = ((a.BinaryExponent() * 19728) >> 16) + 1;  // arithmetic shift: floor for negatives too
    Extended s = ScaleTo18Digits(a, n);
    if (s < kExtendedTenToThe17) {
        // The estimate was one too high.
        --n;
        s = ScaleTo18Digits(a, n);
    }
    // Every s here is an integer below 10^19 < 2^64.
    std::uint64_t digits = ToUnsigned(s);
    // s / 10 can round up to exactly 10^18 (from just below 10^19): same
    // digits, one place further.
    if (digits >= kTenToThe18) {
        digits /= 10;
        ++n;
    }

    // Round the 18 digits to 15 on the 16th; the 17th and 18th play no part.
    std::uint64_t first15 = digits / 1000;
    if ((digits / 100) % 10 >= 5) {
        ++first15;
        if (first15 == kTenToThe15) {
            first15 = 1;
            ++n;
        }
    }
    // first15 has 15 digits (or is the 1 of a carry): written at a fixed
    // width, in four independent groups, then its trailing zeros dropped.
    char* digitChars = form.Digits.data();
    std::size_t length = 1;
    if (first15 == 1) {
        digitChars[0] = '1';
    } else {
        const std::uint64_t high = first15 / 100'000'000;  // 7 digits
        const std::uint64_t low = first15 % 100'000'000;   // 8 digits
        WriteFourDigits(digitChars + 7, low / 10'000);
        WriteFourDigits(digitChars + 11, low % 10'000);
        WriteFourDigits(digitChars + 3, high % 10'000);
        const std::uint64_t head = high / 10'000;  // 3 digits
        digitChars[0] = static_cast<char>('0' + head / 100);
        std::memcpy(digitChars + 1, kPairs + 2 * (head % 100), 2);
        length = 15;
        while (digitChars[length - 1] == '0') --length;  // the first digit is never 0
    }
    for (std::size_t i = length; i < form.Digits.size(); ++i) digitChars[i] = '\0';
    form.DigitCount = static_cast<std::uint8_t>(length);
    form.Exponent = static_cast<std::int16_t>(n);
    form.Negative = value.Negative();
    return form;
}

std::size_t NombreVersTexte(Extended value, char decimalSeparator, char* out) {
    char* p = out;
    if (!value.IsFinite()) {
        // Never produced by the calculator, which raises before it would show one.
        const char* text = value.IsNan() ? "NAN" : (value.Negative() ? "-INF" : "INF");
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return length;
    }
    const DecimalForm form = ToDecimalForm(value);
    if (form.DigitCount == 0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }
    if (form.Negative) *p++ = '-';
    const char* digitChars = form.Digits.data();
    const int count = form.DigitCount;
    const int exponent = form.Exponent;

    if (exponent >= 1 && exponent <= 15) {
        for (int i = 0; i < exponent; ++i) *p++ = i < count ? digitChars[i] : '0';
        if (count > exponent) {
            *p++ = decimalSeparator;
            for (int i = exponent; i < count; ++i) *p++ = digitChars[i];
        }
    } else if (exponent >= -3 && exponent <= 0) {
        *p++ = '0';
        *p++ = decimalSeparator;
        for (int i = 0; i < -exponent; ++i) *p++ = '0';
        for (int i = 0; i < count; ++i) *p++ = digitChars[i];
    } else {
        *p++ = digitChars[0];
        if (count > 1) {
            *p++ = decimalSeparator;
            for (int i = 1; i < count; ++i) *p++ = digitChars[i];
        }
        *p++ = 'E';
        int e = exponent - 1;
        if (e < 0) {
            *p++ = '-';
            e = -e;
        }
        char buffer[8];
        int length = 0;
        do {
            buffer[length++] = static_cast<char>('0' + e % 10);
            e /= 10;
        } while (e != 0);
        while (length > 0) *p++ = buffer[--length];
    }
    return static_cast<std::size_t>(p - out);
}

std::string NombreVersTexte(Extended value, char decimalSeparator) {
    char buffer[kMaxTextSize];
    return std::string(buffer, NombreVersTexte(value, decimalSeparator, buffer));
}

}  // namespace calc
