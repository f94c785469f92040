// What the conversion tests share: the separator swap that runs every row
// under ".", exact decimal values, and the distance between two values.
#pragma once

#include <cstdint>
#include <string>

#include "extended.h"
#include "mpfr_model.h"

namespace conversions {

inline std::string SwapSeparators(std::string text) {
    for (char& c : text) {
        if (c == ',') c = '.';
        else if (c == '.') c = ',';
    }
    return text;
}

using calc::Extended;

// The extended value nearest to a decimal number.
inline Extended Decimal(const char* text) { return model::Nearest(text); }
inline Extended D(double d) { return d; }

inline const Extended kLargest = Extended::FromFields(false, 0x7FFE, ~std::uint64_t{0});
inline const Extended kSmallestNormal = Extended::FromFields(false, 1, std::uint64_t{1} << 63);
inline const Extended kSmallestSubnormal = Extended::FromFields(false, 0, 1);

// Units in the last place between two finite extended values of one sign:
// how many encodings lie between them.
inline double UlpsApart(Extended a, Extended b) {
    auto rank = [](Extended x) {
        // Denormals count up from 0, each binade above adds 2^63 steps.
        const std::uint64_t field = x.Exponent() == 0 ? 0 : x.Exponent() - 1u;
        const std::uint64_t sig = x.Exponent() == 0 ? x.Significand() : x.Significand() - (std::uint64_t{1} << 63);
        return (calc::Uint128(field) << 63) + sig + (x.Exponent() == 0 ? 0 : calc::Uint128(1) << 63);
    };
    const calc::Uint128 ra = rank(a), rb = rank(b);
    const calc::Uint128 gap = ra < rb ? rb - ra : ra - rb;
    return static_cast<double>(calc::High(gap)) * 0x1p64 + static_cast<double>(static_cast<std::uint64_t>(gap));
}

}  // namespace conversions
