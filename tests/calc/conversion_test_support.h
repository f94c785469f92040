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
inline Extended Decimal(const char* text) { return model::PlusProche(text); }
inline Extended D(double d) { return d; }

inline const Extended kLargest = Extended::Champs(false, 0x7FFE, ~std::uint64_t{0});
inline const Extended kSmallestNormal = Extended::Champs(false, 1, std::uint64_t{1} << 63);
inline const Extended kSmallestSubnormal = Extended::Champs(false, 0, 1);

// Units in the last place between two finite extended values of one sign:
// how many encodings lie between them.
inline double UlpsApart(Extended a, Extended b) {
    auto rang = [](Extended x) {
        // Denormals count up from 0, each binade above adds 2^63 steps.
        const std::uint64_t champ = x.Exposant() == 0 ? 0 : x.Exposant() - 1u;
        const std::uint64_t sig = x.Exposant() == 0 ? x.Significande() : x.Significande() - (std::uint64_t{1} << 63);
        return (calc::Naturel128(champ) << 63) + sig + (x.Exposant() == 0 ? 0 : calc::Naturel128(1) << 63);
    };
    const calc::Naturel128 ra = rang(a), rb = rang(b);
    const calc::Naturel128 ecart = ra < rb ? rb - ra : ra - rb;
    return static_cast<double>(calc::Haut(ecart)) * 0x1p64 + static_cast<double>(static_cast<std::uint64_t>(ecart));
}

}  // namespace conversions
