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
        const std::int64_t champ = x.Exposant() == 0 ? 0 : x.Exposant() - 1;
        const std::uint64_t sig = x.Exposant() == 0 ? x.Significande() : x.Significande() - (std::uint64_t{1} << 63);
        return static_cast<__int128>(champ) * (static_cast<__int128>(1) << 63) + static_cast<__int128>(sig) +
               (x.Exposant() == 0 ? 0 : static_cast<__int128>(1) << 63);
    };
    const __int128 ecart = rang(a) - rang(b);
    return static_cast<double>(ecart < 0 ? -ecart : ecart);
}

}  // namespace conversions
