// An independent reading of the display number syntax, used to judge what
// the conversion accepts: which texts are numbers, the sign, and where the
// first significant digit stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fuzzcheck {

struct NumberShape {
    bool negative = false;
    bool allZero = true;        // no nonzero digit in the mantissa
    long magnitude = 0;         // decimal exponent k of the first nonzero digit (d.ddd x 10^k)
    long significantDigits = 0; // digits from the first nonzero one to the mantissa's end
    long scale = 0;             // the exponent less the number of fraction digits
    std::string plain;          // the number written the C way: "-123.45e-6"
};

// nullopt when the text is not a number in the calculator's syntax.
std::optional<NumberShape> ReadShape(std::string_view text, char separator);

}  // namespace fuzzcheck
