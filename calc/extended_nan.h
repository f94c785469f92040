// The x87's rules for the encodings that are not plain numbers: the NaN an
// operation returns and the faults it raises for it, the default NaN, the
// encodings the x87 refuses as operands (unnormals, pseudo-infinities,
// pseudo-NaNs), and how denormals and pseudo-denormals scale. The
// arithmetic asks here rather than spelling these rules itself.
#pragma once

#include <bit>
#include <cstdint>

#include "extended.h"

namespace calc::detail {

// The default NaN (the x87's "real indefinite"): what an invalid operation
// without a NaN operand returns.
inline constexpr Extended kIndefini = Extended::Champs(true, Extended::kExposantMax, 0xC000000000000000);

constexpr Extended Infini(bool negatif) { return Extended::Champs(negatif, Extended::kExposantMax, Extended::kBitEntier); }

// A finite operand taken apart: its value is sig * 2^(champ - kBiais - 63),
// sig normalised (integer bit set) unless the value is zero, champ the
// exponent field it would have with an unbounded exponent (<= 0 for a
// denormal).
struct Deballe {
    bool negatif;
    bool nul;
    int champ;
    std::uint64_t sig;
};

constexpr Deballe Deballer(Extended x) {
    const bool negatif = x.Negatif();
    const std::uint64_t sig = x.Significande();
    if (x.Exposant() != 0) return {negatif, false, x.Exposant(), sig};
    if (sig == 0) return {negatif, true, 0, 0};
    // Denormals and pseudo-denormals (integer bit set under field 0): field 0
    // scales like field 1.
    const int decalage = std::countl_zero(sig);
    return {negatif, false, 1 - decalage, sig << decalage};
}

// An operation on NaN operands or on encodings the x87 refuses (any operand
// for which EstNan() holds): the result and the faults.
Resultat PropagerNan(Extended a, Extended b);
Resultat PropagerNan(Extended a);

// A NaN operand narrowed to a double: the propagated NaN's top 52 fraction
// bits; a signalling NaN or a refused encoding raises invalid.
double NanVersDouble(Extended x, Fautes& fautes);

}  // namespace calc::detail
