/*
 * Converts extended values to hexadecimal text and back. Writing takes the sign, exponent field
 * and significand directly from the encoding, so finite values are printed without rounding.
 * Reading makes one left-to-right pass with a shared index, gathering up to 128 significant bits
 * and a binary exponent, then hands both to RoundAndPack for a single rounding. Malformed text
 * yields nullopt, and the faults of the rounding are dropped.
 */
#include "extended_hex.h"

#include <cmath>
#include <cstdint>

namespace calc {

std::string WriteHex(Extended x) {
    std::string out;
    if (x.Negative()) out += '-';
    if (x.IsInfinite()) return out + "inf";
    if (x.IsNan()) {
        // Refused encodings print as NaNs too, and without a sign when positive.
        return out + "nan";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::uint64_t sig = x.Significand();
    out += "0x";
    out += kDigits[sig >> 60];
    std::uint64_t remainder = sig << 4;
    // Stopping once the remaining bits are zero drops trailing zeros but keeps those between
    // nonzero digits.
    if (remainder != 0) {
        out += '.';
        while (remainder != 0) {
            out += kDigits[remainder >> 60];
            remainder <<= 4;
        }
    }
    int exponent;
    if (x.Exponent() == 0) {
        // A field of 0 weighs the same as a field of 1, so the smallest denormal prints as
        // 0x0.000000000000001p-16385. Zero gets exponent 0 by convention.
        exponent = sig == 0 ? 0 : 1 - Extended::kBias - 3;
    } else {
        // The leading digit holds four bits, so the integer bit counts as 8 in it; the 3 taken off
        // here makes up for that.
        exponent = x.Exponent() - Extended::kBias - 3;
    }
    out += 'p';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

namespace {

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text is lowered, so the word must already be in lower case.
bool StartsWith(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (ToLower(text[i]) != word[i]) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = ToLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Extended> ReadHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view remainder = text.substr(i);
    // The size test is needed because StartsWith alone would accept trailing characters.
    if (remainder.size() == 3 && StartsWith(remainder, "inf")) return negative ? -Extended(HUGE_VAL) : Extended(HUGE_VAL);
    if (remainder.size() == 8 && StartsWith(remainder, "infinity")) return negative ? -Extended(HUGE_VAL) : Extended(HUGE_VAL);
    if (remainder.size() == 3 && StartsWith(remainder, "nan"))
        return Extended::FromFields(negative, Extended::kMaxExponent, 0xC000000000000000);
    if (!StartsWith(remainder, "0x")) return std::nullopt;
    i += 2;

    // The first 128 significant bits, anything nonzero beyond them kept as a
    // sticky bit.
    Uint128 bitsRead = 0;
    int bitCount = 0;
    bool pasted = false;
    std::int64_t shift = 0;  // binary exponent of the last bit kept
    bool digitChars = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        const int v = HexValue(c);
        if (v < 0) break;
        digitChars = true;
        for (int b = 3; b >= 0; --b) {
            const unsigned bit = (static_cast<unsigned>(v) >> b) & 1;
            // This comes before the zero test because zeros after the point lower the exponent
            // even when they are not stored.
            if (point) --shift;
            if (bitCount == 0 && bit == 0) continue;  // leading zeros
            if (bitCount < 128) {
                bitsRead = (bitsRead << 1) | bit;
                ++bitCount;
            } else {
                pasted |= bit != 0;
                // A dropped integer bit doubles the weight of the last bit kept; for a dropped
                // fraction bit this cancels the decrement above.
                ++shift;
            }
        }
    }
    if (!digitChars) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'p' || text[i] == 'P')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        bool one = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            one = true;
            // Past the cap further digits are consumed but ignored, so a long exponent cannot
            // overflow.
            if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!one) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    // Zero keeps its sign, and leaving here keeps the shift below under 128.
    if (bitCount == 0) return negative ? -Extended() : Extended();

    // value = bitsRead * 2^(shift + exponent); bring its leading bit to 127.
    bitsRead <<= 128 - bitCount;
    // For "0x1.8p1", five bits are kept (11000) with shift -4, so e = -4 + 1 + 5 - 1 = 1 and the
    // value is 1.5 * 2^1 = 3.
    std::int64_t e = shift + exponent + bitCount - 1;  // value = 1.xxx * 2^e
    // Both limits lie far outside the format's range, so clamping still gives infinity or zero
    // while e fits an int.
    if (e > 100000) e = 100000;
    if (e < -100000) e = -100000;
    auto low = static_cast<std::uint64_t>(bitsRead);
    if (pasted) low |= 1;
    return RoundAndPack(negative, static_cast<int>(e) + Extended::kBias, High(bitsRead), low)
        .value;
}

}  // namespace calc
