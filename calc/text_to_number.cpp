#include "text_to_number.h"

#include <cstdint>
#include <string>
#include <utility>

#include "exceptions.h"
#include "powers_of_ten.h"
#include "powers_of_ten_tables.h"

namespace calc {

namespace {

// The faults that make a text no number: its value left the extended range.
constexpr Faults kFatalFaults = kFaultOverflow | kFaultInvalid;

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The mantissa's digits, m = m * 10 + digit with a rounding at each step.
// Up to the first digit that would carry it past 2^64 the accumulation is an
// exact integer (every such value is representable with 64 bits of
// significand), so it runs in integer arithmetic and is handed over exactly.
class Accumulator {
public:
    void Push(unsigned digit) {
        if (exact_) {
            if (value_ < kMaxWithoutCarry || (value_ == kMaxWithoutCarry && digit <= UINT64_MAX % 10)) {
                value_ = value_ * 10 + digit;
                return;
            }
            exact_ = false;
            m_ = Extended::FromUnsigned(value_);
        }
        // Once past the extended range the text can only fail: the rest of
        // its digits need reading, not computing.
        if (faults_ & kFatalFaults) return;
        const Result product = Multiply(m_, kPowers1[1]);
        const Result sum = Add(product.value, Extended::FromUnsigned(digit));
        m_ = sum.value;
        faults_ |= product.faults | sum.faults;
    }
    // Pushes the digits from s on; returns where they end and counts them.
    const char* PushDigits(const char* s, const char* end, std::int64_t& count) {
        const char* const start = s;
        if (exact_) {
            // The common case: the exact accumulation, one test a digit.
            while (s < end && IsDigit(*s) && value_ < kMaxWithoutCarry) {
                value_ = value_ * 10 + static_cast<unsigned>(*s - '0');
                ++s;
            }
        }
        for (; s < end && IsDigit(*s); ++s) Push(static_cast<unsigned>(*s - '0'));
        count += s - start;
        return s;
    }
    Extended Value() const { return exact_ ? Extended::FromUnsigned(value_) : m_; }
    bool IsZero() const { return exact_ && value_ == 0; }
    Faults FaultsSoFar() const { return faults_; }

private:
    static constexpr std::uint64_t kMaxWithoutCarry = UINT64_MAX / 10;
    std::uint64_t value_ = 0;
    Extended m_;
    Faults faults_ = 0;
    bool exact_ = true;
};

}  // namespace

Extended TexteVersNombre(std::string_view text, char decimalSeparator) {
    const char* s = text.data();
    const char* const end = s + text.size();
    auto fail = [&]() { return ConversionError(text); };

    while (s < end && *s == ' ') ++s;

    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
    }

    Accumulator m;
    std::int64_t integerDigits = 0;
    s = m.PushDigits(s, end, integerDigits);
    bool mantissa = integerDigits != 0;
    std::int64_t fractionDigits = 0;
    if (s < end && *s == decimalSeparator) {
        ++s;
        mantissa = true;
        s = m.PushDigits(s, end, fractionDigits);
    }
    if (!mantissa) throw fail();

    int exponent = 0;
    if (s < end && (*s == 'E' || *s == 'e')) {
        ++s;
        bool exponentNegative = false;
        if (s < end && (*s == '+' || *s == '-')) {
            exponentNegative = *s == '-';
            ++s;
        }
        // Digits are read while the value so far is below 500: an exponent of
        // 5000 or more leaves a digit unread, which then fails the end test.
        while (s < end && IsDigit(*s) && exponent < 500) {
            exponent = exponent * 10 + (*s - '0');
            ++s;
        }
        if (exponentNegative) exponent = -exponent;
    }

    while (s < end && *s == ' ') ++s;
    if (s != end) throw fail();

    // m * 0 and m / 10^k are +0 whatever p, and the sign comes after.
    if (m.IsZero()) return negative ? -Extended() : Extended();
    if (m.FaultsSoFar() & kFatalFaults) throw fail();
    std::int64_t p = exponent - fractionDigits;
    if (p < -5120) p = -5120;
    const Result v = TimesPowerOfTenWithFaults(m.Value(), static_cast<int>(p));
    if (v.faults & kFatalFaults) throw fail();
    return negative ? -v.value : v.value;
}

}  // namespace calc
