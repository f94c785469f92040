/*
 * Scans the text once from left to right, collecting sign, digits and exponent, then derives the
 * decimal position and a C-style spelling from them. Anything left unread makes the text not a
 * number.
 */
#include "syntax_model.h"

namespace fuzzcheck {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<NumberShape> ReadShape(std::string_view text, char separator) {
    NumberShape shape;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) shape.negative = text[i++] == '-';

    std::string integer, fraction;
    while (i < n && IsDigit(text[i])) integer += text[i++];
    bool separatorSeen = false;
    if (i < n && text[i] == separator) {
        separatorSeen = true;
        ++i;
        while (i < n && IsDigit(text[i])) fraction += text[i++];
    }
    // A lone separator passes as zero, while an empty text or a bare sign does not.
    if (integer.empty() && !separatorSeen) return std::nullopt;

    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        // A digit is taken only while the exponent so far is below 500.
        while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
        if (negative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    // This also rejects long exponents: "E5000" stops at 500 with a digit left over, whereas
    // "E4999" is read whole. An E without digits counts as exponent 0.
    if (i != n) return std::nullopt;

    shape.scale = exponent - static_cast<long>(fraction.size());
    const std::string digits = integer + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos) {
        shape.allZero = false;
        // For "0,00123" the digits are "000123" and first is 3, giving 1 - 3 - 1 + 0 = -3.
        shape.magnitude = static_cast<long>(integer.size()) - static_cast<long>(first) - 1 + exponent;
        shape.significantDigits = static_cast<long>(digits.size() - first);
    }
    shape.plain = (shape.negative ? "-" : "") + (integer.empty() ? "0" : integer) + "." + fraction + "e" +
                  std::to_string(exponent);
    return shape;
}

}  // namespace fuzzcheck
