#include "extended.h"

#include <bit>
#include <utility>

namespace calc {

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kMoitie = std::uint64_t{1} << 63;

// A finite operand taken apart: value = sig * 2^(exp - 63), sig normalised
// (integer bit set) unless the value is zero.
struct Deballe {
    bool negatif;
    bool nul;
    int exp;
    std::uint64_t sig;
};

inline Deballe Deballer(Extended x) {
    const bool negatif = x.Negatif();
    std::uint64_t sig = x.Significande();
    if (x.Exposant() != 0) return {negatif, false, x.Exposant() - Extended::kBiais, sig};
    if (sig == 0) return {negatif, true, 0, 0};
    // Denormals and pseudo-denormals: field 0 scales like field 1.
    const int decalage = std::countl_zero(sig);
    return {negatif, false, 1 - Extended::kBiais - decalage, sig << decalage};
}

constexpr Extended kIndefini = Extended::Champs(true, Extended::kExposantMax, 0xC000000000000000);

inline Extended Infini(bool negatif) { return Extended::Champs(negatif, Extended::kExposantMax, kMoitie); }

inline bool EstSignalant(Extended x) { return (x.Significande() & (std::uint64_t{1} << 62)) == 0; }

inline Extended RendreCalme(Extended x) {
    return Extended::Champs(x.Negatif(), Extended::kExposantMax, x.Significande() | 0xC000000000000000);
}

// An operation with a NaN operand, or an operand the x87 refuses. A true NaN
// propagates, made quiet (of two, a quiet one over a signalling one, else the
// one with the larger significand); a signalling one or a refused encoding
// raises invalid.
Resultat PropagerNan(Extended a, Extended b, bool binaire) {
    auto refuse = [](Extended x) {
        // Unnormals, pseudo-infinities and pseudo-NaNs: integer bit clear
        // under a nonzero exponent field.
        return x.Exposant() != 0 && (x.Significande() & kMoitie) == 0;
    };
    auto vraiNan = [](Extended x) { return x.Exposant() == Extended::kExposantMax && (x.Significande() & kMoitie) &&
                                           x.Significande() != kMoitie; };
    if (refuse(a) || (binaire && refuse(b))) return {kIndefini, kFauteInvalide};
    const bool na = vraiNan(a), nb = binaire && vraiNan(b);
    Fautes fautes = 0;
    if ((na && EstSignalant(a)) || (nb && EstSignalant(b))) fautes = kFauteInvalide;
    Extended choisi = a;
    if (na && nb && EstSignalant(a) != EstSignalant(b)) {
        // A quiet NaN wins over a signalling one, whatever their significands.
        choisi = EstSignalant(a) ? b : a;
    } else if (na && nb) {
        const std::uint64_t ma = a.Significande() | 0xC000000000000000;
        const std::uint64_t mb = b.Significande() | 0xC000000000000000;
        if (mb > ma || (mb == ma && !b.Negatif())) choisi = b;
    } else if (nb) {
        choisi = b;
    }
    return {RendreCalme(choisi), fautes};
}

}  // namespace

Resultat Composer(bool negatif, int exp, std::uint64_t sig, std::uint64_t extra) {
    int biaise = exp + Extended::kBiais;
    Fautes fautes = extra != 0 ? kFauteInexact : 0;
    if (biaise >= 1) {
        if (extra > kMoitie || (extra == kMoitie && (sig & 1))) {
            if (++sig == 0) {
                sig = kMoitie;
                ++biaise;
            }
        }
        if (biaise >= Extended::kExposantMax)
            return {Infini(negatif), static_cast<Fautes>(kFauteDepassement | kFauteInexact)};
        return {Extended::Champs(negatif, static_cast<std::uint16_t>(biaise), sig), fautes};
    }
    // Tiny after rounding: rounded to 64 bits with an unbounded exponent,
    // the value would still be below 2^-16382.
    const bool arrondiSansBorneMonte = sig == ~std::uint64_t{0} && extra >= kMoitie;
    const bool minuscule = biaise < 0 || !arrondiSansBorneMonte;
    const int decalage = 1 - biaise;  // >= 1
    std::uint64_t nouveauSig, nouvelExtra;
    if (decalage < 64) {
        nouveauSig = sig >> decalage;
        nouvelExtra = (sig << (64 - decalage)) | (extra != 0 ? 1 : 0);
    } else if (decalage == 64) {
        nouveauSig = 0;
        nouvelExtra = sig | (extra != 0 ? 1 : 0);
    } else {
        nouveauSig = 0;
        nouvelExtra = 1;  // sig is nonzero
    }
    fautes = nouvelExtra != 0 ? kFauteInexact : 0;
    if (nouvelExtra > kMoitie || (nouvelExtra == kMoitie && (nouveauSig & 1))) ++nouveauSig;
    if (minuscule && fautes) fautes |= kFauteSousDepassement;
    // A carry into the integer bit makes it the smallest normal.
    const std::uint16_t champ = (nouveauSig & kMoitie) ? 1 : 0;
    return {Extended::Champs(negatif, champ, nouveauSig), fautes};
}

namespace {

// Both operands finite; b's sign already flipped for a subtraction.
Resultat AdditionnerFinis(Extended a, Extended b) {
    Deballe x = Deballer(a), y = Deballer(b);
    if (x.nul && y.nul) return {Extended::Champs(x.negatif && y.negatif, 0, 0), 0};
    if (y.nul) return Composer(x.negatif, x.exp, x.sig, 0);
    if (x.nul) return Composer(y.negatif, y.exp, y.sig, 0);
    if (y.exp > x.exp || (y.exp == x.exp && y.sig > x.sig)) std::swap(x, y);  // |x| >= |y|
    const int ecart = x.exp - y.exp;
    const u128 grand = static_cast<u128>(x.sig) << 64;
    u128 petit;
    if (ecart == 0) {
        petit = static_cast<u128>(y.sig) << 64;
    } else if (ecart < 128) {
        const u128 complet = static_cast<u128>(y.sig) << 64;
        petit = complet >> ecart;
        if ((petit << ecart) != complet) petit |= 1;  // sticky
    } else {
        petit = 1;
    }
    int exp = x.exp;
    u128 somme;
    if (x.negatif == y.negatif) {
        somme = grand + petit;
        if (somme < grand) {  // carry out of bit 127
            const bool perdu = (somme & 1) != 0;
            somme = (somme >> 1) | (static_cast<u128>(1) << 127) | (perdu ? 1 : 0);
            ++exp;
        }
    } else {
        somme = grand - petit;
        if (somme == 0) return {Extended(), 0};  // x - x is +0 when rounding to nearest
        const auto haut = static_cast<std::uint64_t>(somme >> 64);
        const int decalage = haut != 0 ? std::countl_zero(haut) : 64 + std::countl_zero(static_cast<std::uint64_t>(somme));
        // With ecart >= 2 at most one place is lost and the sticky bit stays
        // below; with ecart <= 1 nothing was shifted out.
        somme <<= decalage;
        exp -= decalage;
    }
    return Composer(x.negatif, exp, static_cast<std::uint64_t>(somme >> 64), static_cast<std::uint64_t>(somme));
}

Resultat AdditionnerSignes(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return PropagerNan(a, b, true);
    if (a.EstInfini() || b.EstInfini()) {
        if (a.EstInfini() && b.EstInfini() && a.Negatif() != b.Negatif()) return {kIndefini, kFauteInvalide};
        return {a.EstInfini() ? a : b, 0};
    }
    return AdditionnerFinis(a, b);
}

}  // namespace

int Extended::ExposantBinaire() const { return Deballer(*this).exp; }

Resultat AdditionnerGeneral(Extended a, Extended b) { return AdditionnerSignes(a, b); }

Resultat Soustraire(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return PropagerNan(a, b, true);
    return AdditionnerSignes(a, -b);
}

Resultat MultiplierGeneral(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return PropagerNan(a, b, true);
    const bool negatif = a.Negatif() != b.Negatif();
    if (a.EstInfini() || b.EstInfini()) {
        if (a.EstNul() || b.EstNul()) return {kIndefini, kFauteInvalide};
        return {Infini(negatif), 0};
    }
    const Deballe x = Deballer(a), y = Deballer(b);
    if (x.nul || y.nul) return {Extended::Champs(negatif, 0, 0), 0};
    const u128 produit = static_cast<u128>(x.sig) * y.sig;
    auto haut = static_cast<std::uint64_t>(produit >> 64);
    auto bas = static_cast<std::uint64_t>(produit);
    int exp = x.exp + y.exp;
    if (haut & kMoitie) {
        ++exp;
    } else {
        haut = (haut << 1) | (bas >> 63);
        bas <<= 1;
    }
    return Composer(negatif, exp, haut, bas);
}

Resultat DiviserGeneral(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return PropagerNan(a, b, true);
    const bool negatif = a.Negatif() != b.Negatif();
    if (a.EstInfini()) {
        if (b.EstInfini()) return {kIndefini, kFauteInvalide};
        return {Infini(negatif), 0};
    }
    if (b.EstInfini()) return {Extended::Champs(negatif, 0, 0), 0};
    const Deballe x = Deballer(a), y = Deballer(b);
    if (y.nul) {
        if (x.nul) return {kIndefini, kFauteInvalide};
        return {Infini(negatif), kFauteDivisionParZero};
    }
    if (x.nul) return {Extended::Champs(negatif, 0, 0), 0};
    // The numerator is placed so that the quotient has exactly 64 bits; the
    // remainder then decides the rounding.
    u128 numerateur;
    int exp;
    if (x.sig >= y.sig) {
        numerateur = static_cast<u128>(x.sig) << 63;
        exp = x.exp - y.exp;
    } else {
        numerateur = static_cast<u128>(x.sig) << 64;
        exp = x.exp - y.exp - 1;
    }
    const auto quotient = static_cast<std::uint64_t>(numerateur / y.sig);
    const auto reste = static_cast<std::uint64_t>(numerateur - static_cast<u128>(quotient) * y.sig);
    std::uint64_t extra = 0;
    if (reste != 0) {
        const std::uint64_t complement = y.sig - reste;  // reste > complement: above one half
        extra = reste > complement ? kMoitie | 1 : reste == complement ? kMoitie : 1;
    }
    return Composer(negatif, exp, quotient, extra);
}

Resultat ArrondirEntierGeneral(Extended x) {
    if (x.EstNan()) return PropagerNan(x, x, false);
    if (x.EstInfini()) return {x, 0};
    const Deballe d = Deballer(x);
    if (d.nul || d.exp >= 63) return {x, 0};
    if (d.exp < -1) return {Extended::Champs(d.negatif, 0, 0), kFauteInexact};
    const int decalage = 63 - d.exp;  // 1..64
    std::uint64_t entier = decalage == 64 ? 0 : d.sig >> decalage;
    const std::uint64_t fraction = d.sig << (64 - decalage);
    if (fraction > kMoitie || (fraction == kMoitie && (entier & 1))) ++entier;
    const Fautes fautes = fraction != 0 ? kFauteInexact : 0;
    if (entier == 0) return {Extended::Champs(d.negatif, 0, 0), fautes};
    const Extended v = Extended::DepuisNaturel(entier);
    return {d.negatif ? -v : v, fautes};
}

std::uint64_t VersNaturel(Extended x) {
    const Deballe d = Deballer(x);
    if (d.nul || d.exp < 0) return 0;
    return d.sig >> (63 - d.exp);
}

double VersDoubleGeneral(Extended x, Fautes* fautes) {
    Fautes f = 0;
    std::uint64_t bits = 0;
    const std::uint64_t signe = x.Negatif() ? std::uint64_t{1} << 63 : 0;
    if (x.EstNan()) {
        const Resultat n = PropagerNan(x, x, false);
        f = n.fautes;
        bits = signe | (std::uint64_t{0x7FF} << 52) | ((n.valeur.Significande() >> 11) & ((std::uint64_t{1} << 52) - 1));
        if (n.valeur.Negatif() != x.Negatif()) bits ^= std::uint64_t{1} << 63;
    } else if (x.EstInfini()) {
        bits = signe | (std::uint64_t{0x7FF} << 52);
    } else {
        const Deballe d = Deballer(x);
        if (!d.nul) {
            int biaise = d.exp + 1023;
            if (biaise >= 1) {
                std::uint64_t sig = d.sig >> 11;
                const std::uint64_t reste = d.sig << 53;  // the 11 bits dropped, at the top
                if (reste != 0) f |= kFauteInexact;
                if (reste > kMoitie || (reste == kMoitie && (sig & 1))) {
                    if (++sig == (std::uint64_t{1} << 53)) {
                        sig >>= 1;
                        ++biaise;
                    }
                }
                if (biaise >= 0x7FF) {
                    bits = signe | (std::uint64_t{0x7FF} << 52);
                    f |= kFauteDepassement | kFauteInexact;
                } else {
                    bits = signe | (static_cast<std::uint64_t>(biaise) << 52) | (sig & ((std::uint64_t{1} << 52) - 1));
                }
            } else {
                // Below the normal range: one rounding at the subnormal's last
                // place, 2^-1074. Tiny after rounding unless it reaches 2^-1022
                // with the exponent unbounded.
                const std::uint64_t top53 = d.sig >> 11;
                const std::uint64_t reste53 = d.sig << 53;
                const bool monteSansBorne =
                    top53 == (std::uint64_t{1} << 53) - 1 && (reste53 > kMoitie || reste53 == kMoitie);
                const bool minuscule = biaise < 0 || !monteSansBorne;
                const int decalage = 11 + 1 - biaise;  // >= 12
                std::uint64_t sig = decalage < 64 ? d.sig >> decalage : 0;
                std::uint64_t reste;
                if (decalage < 64) {
                    reste = d.sig << (64 - decalage);
                } else if (decalage == 64) {
                    reste = d.sig;
                } else {
                    reste = 1;
                }
                if (reste != 0) f |= kFauteInexact;
                if (reste > kMoitie || (reste == kMoitie && (sig & 1))) ++sig;
                if (minuscule && reste != 0) f |= kFauteSousDepassement;
                bits = signe | sig;  // a carry into bit 52 gives the smallest normal
            }
        } else {
            bits = signe;
        }
    }
    if (fautes) *fautes = f;
    return std::bit_cast<double>(bits);
}

}  // namespace calc
