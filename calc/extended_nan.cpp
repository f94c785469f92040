#include "extended_nan.h"

namespace calc::detail {

namespace {

constexpr std::uint64_t kBitCalme = std::uint64_t{1} << 62;

// Unnormals, pseudo-infinities and pseudo-NaNs: integer bit clear under a
// nonzero exponent field. The x87 takes none of them as an operand.
constexpr bool EstRefuse(Extended x) { return x.Exposant() != 0 && (x.Significande() & Extended::kBitEntier) == 0; }

// A NaN the x87 accepts: all-ones field, integer bit set, fraction nonzero.
constexpr bool EstVraiNan(Extended x) {
    return x.Exposant() == Extended::kExposantMax && (x.Significande() & Extended::kBitEntier) &&
           x.Significande() != Extended::kBitEntier;
}

constexpr bool EstSignalant(Extended x) { return (x.Significande() & kBitCalme) == 0; }

constexpr Extended RendreCalme(Extended x) {
    return Extended::Champs(x.Negatif(), Extended::kExposantMax, x.Significande() | Extended::kBitEntier | kBitCalme);
}

// A true NaN propagates, made quiet (of two, a quiet one over a signalling
// one, else the one with the larger significand, the positive one on a tie);
// a signalling one or a refused encoding raises invalid, a refused encoding
// giving the default NaN.
Resultat Propager(Extended a, Extended b, bool binaire) {
    if (EstRefuse(a) || (binaire && EstRefuse(b))) return {kIndefini, kFauteInvalide};
    const bool na = EstVraiNan(a), nb = binaire && EstVraiNan(b);
    Fautes fautes = 0;
    if ((na && EstSignalant(a)) || (nb && EstSignalant(b))) fautes = kFauteInvalide;
    Extended choisi = a;
    if (na && nb && EstSignalant(a) != EstSignalant(b)) {
        // A quiet NaN wins over a signalling one, whatever their significands.
        choisi = EstSignalant(a) ? b : a;
    } else if (na && nb) {
        const std::uint64_t ma = RendreCalme(a).Significande();
        const std::uint64_t mb = RendreCalme(b).Significande();
        if (mb > ma || (mb == ma && !b.Negatif())) choisi = b;
    } else if (nb) {
        choisi = b;
    }
    return {RendreCalme(choisi), fautes};
}

}  // namespace

Resultat PropagerNan(Extended a, Extended b) { return Propager(a, b, true); }

Resultat PropagerNan(Extended a) { return Propager(a, a, false); }

double NanVersDouble(Extended x, Fautes& fautes) {
    const Resultat n = PropagerNan(x);
    fautes = n.fautes;
    const std::uint64_t signe = n.valeur.Negatif() ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t fraction = (n.valeur.Significande() >> 11) & ((std::uint64_t{1} << 52) - 1);
    return std::bit_cast<double>(signe | (std::uint64_t{0x7FF} << 52) | fraction);
}

}  // namespace calc::detail
