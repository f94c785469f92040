// The extended format both conversions and every "=" result are computed in:
// a sign, a 15-bit biased exponent and a 64-bit significand whose integer bit
// is stored, with the arithmetic of the x87 at 64-bit precision, rounding to
// nearest with ties to even. It is computed in integers, so every processor
// and every compiler gives the same bits, and no operation reads or leaves
// any hardware floating-point state: each one reports its faults in what it
// returns.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "uint128.h"

namespace calc {

// The faults an operation can raise, with the bit values of the x87 status
// word's exception flags.
using Fautes = std::uint8_t;
inline constexpr Fautes kFauteInvalide = 0x01;
inline constexpr Fautes kFauteDivisionParZero = 0x04;
inline constexpr Fautes kFauteDepassement = 0x08;
inline constexpr Fautes kFauteSousDepassement = 0x10;  // tiny and inexact
inline constexpr Fautes kFauteInexact = 0x20;

class Extended {
public:
    static constexpr int kBiais = 16383;
    static constexpr std::uint16_t kExposantMax = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kBitEntier = std::uint64_t{1} << 63;

    constexpr Extended() = default;  // +0

    // Every double is an extended value: exact.
    constexpr Extended(double d) { *this = DepuisDouble(d); }  // NOLINT: implicit on purpose

    // Any encoding, as the x87 would hold it in memory.
    static constexpr Extended Champs(bool negatif, std::uint16_t exposant, std::uint64_t significande) {
        Extended v;
        v.signeExposant_ = static_cast<std::uint16_t>((exposant & kExposantMax) | (negatif ? 0x8000 : 0));
        v.significande_ = significande;
        return v;
    }
    static constexpr Extended DepuisDouble(double d);
    // Exact: every 64-bit integer fits the significand.
    static constexpr Extended DepuisNaturel(std::uint64_t n);
    static constexpr Extended DepuisEntier(std::int64_t n);

    constexpr bool Negatif() const { return (signeExposant_ & 0x8000) != 0; }
    constexpr std::uint16_t Exposant() const { return signeExposant_ & kExposantMax; }
    constexpr std::uint64_t Significande() const { return significande_; }

    constexpr bool EstNul() const { return Exposant() == 0 && significande_ == 0; }
    // Neither an infinity, a NaN nor an encoding the x87 refuses as an operand.
    constexpr bool EstFini() const {
        return Exposant() == 0 || (Exposant() != kExposantMax && (significande_ & kBitEntier));
    }
    constexpr bool EstInfini() const { return Exposant() == kExposantMax && significande_ == kBitEntier; }
    // NaNs, and the encodings the x87 refuses (pseudo-infinities and
    // pseudo-NaNs, unnormals): anything an operation turns into a NaN.
    constexpr bool EstNan() const { return !EstFini() && !EstInfini(); }

    // The exponent e with 2^e <= |x| < 2^(e+1), for a finite nonzero x.
    int ExposantBinaire() const;

    constexpr friend Extended operator-(Extended x) {
        x.signeExposant_ ^= 0x8000;
        return x;
    }
    constexpr friend Extended Abs(Extended x) {
        x.signeExposant_ &= kExposantMax;
        return x;
    }

    friend constexpr bool operator==(Extended a, Extended b) { return Comparer(a, b) == 0; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) { return Comparer(a, b); }

    // Identical encodings, unlike ==, which has +0 == -0 and NaN != NaN.
    constexpr bool MemesBits(Extended o) const {
        return significande_ == o.significande_ && signeExposant_ == o.signeExposant_;
    }

private:
    static constexpr std::partial_ordering Comparer(Extended a, Extended b);

    std::uint64_t significande_ = 0;
    std::uint16_t signeExposant_ = 0;
};

// The result of an operation and the faults it raised.
struct Resultat {
    Extended valeur;
    Fautes fautes = 0;
};

inline Resultat Additionner(Extended a, Extended b);
Resultat Soustraire(Extended a, Extended b);
inline Resultat Multiplier(Extended a, Extended b);
inline Resultat Diviser(Extended a, Extended b);

// The one rounding every operation ends with: the exact value
// (sig + extra / 2^64) * 2^(champ - kBiais - 63) rounded to nearest, ties to
// even, and packed, with the faults as the x87 raises them. sig has its
// leading bit set; extra holds the bits below sig, its top bit weighing one
// half of sig's last place, and may stand for everything nonzero further
// down by its lowest bit. champ is the exponent field the value would have
// with an unbounded exponent: at kExposantMax or above it overflows to
// infinity; below 1 the value is denormalised and rounded once (gradual
// underflow), tininess being judged after rounding.
inline Resultat ArrondirEtRanger(bool negatif, int champ, std::uint64_t sig, std::uint64_t extra);

// The nearest integer, ties to even (the x87's frndint).
inline Resultat ArrondirEntier(Extended x);

// x rounded to the nearest double: gradual underflow, and infinity with an
// overflow from the halfway point between the largest double and 2^1024 on
// (|x| >= DBL_MAX + half an ulp). A NaN gives a NaN.
inline double VersDouble(Extended x, Fautes* fautes = nullptr);

// The general routines behind the inline versions, for every class of
// operand: those take the common ones (normal operands) themselves, whatever
// the range of the result, and hand the others over.
Resultat AdditionnerGeneral(Extended a, Extended b);
Resultat MultiplierGeneral(Extended a, Extended b);
Resultat DiviserGeneral(Extended a, Extended b);
Resultat ArrondirEntierGeneral(Extended x);
double VersDoubleGeneral(Extended x, Fautes* fautes);

// For a finite x with 0 <= x < 2^64 that is an integer: its value.
std::uint64_t VersNaturel(Extended x);

inline Extended operator+(Extended a, Extended b) { return Additionner(a, b).valeur; }
inline Extended operator-(Extended a, Extended b) { return Soustraire(a, b).valeur; }
inline Extended operator*(Extended a, Extended b) { return Multiplier(a, b).valeur; }
inline Extended operator/(Extended a, Extended b) { return Diviser(a, b).valeur; }
inline Extended& operator+=(Extended& a, Extended b) { return a = a + b; }
inline Extended& operator-=(Extended& a, Extended b) { return a = a - b; }
inline Extended& operator*=(Extended& a, Extended b) { return a = a * b; }
inline Extended& operator/=(Extended& a, Extended b) { return a = a / b; }

// ---------------------------------------------------------------------------

namespace detail {

// A normal encoding: exponent field neither 0 nor all ones, integer bit set.
constexpr bool EstNormal(Extended x) {
    return x.Exposant() - 1u < Extended::kExposantMax - 1u && (x.Significande() & Extended::kBitEntier) != 0;
}

// Round to nearest, ties to even: whether the bits kept, the last of them
// sig's lowest bit, go up for the bits dropped below them, held in reste
// with its top bit weighing one half of the last place kept.
constexpr bool MonteAuPlusPres(std::uint64_t sig, std::uint64_t reste) {
    return reste > Extended::kBitEntier || (reste == Extended::kBitEntier && (sig & 1) != 0);
}

// The remainder of a division by d (0 <= reste < d) as the bits below the
// quotient: exactly one half when it is half of d, above or below one half
// as it is, and nonzero whenever it is.
constexpr std::uint64_t ExtraDuReste(std::uint64_t reste, std::uint64_t d) {
    if (reste == 0) return 0;
    const std::uint64_t complement = d - reste;
    return reste > complement ? Extended::kBitEntier | 1 : reste == complement ? Extended::kBitEntier : 1;
}

// A value rounded to a binary format: its exponent field (0 for a denormal
// or zero), its significand with the integer bit at the format's top place,
// and the faults of the rounding.
struct Arrondi {
    int champ;
    std::uint64_t sig;
    Fautes fautes;
};

// The part of ArrondirAuFormat below the normal range, out of line: the
// significand of `precision` bits (leading bit set) and the bits below it
// denormalised to field 1 and rounded once.
Arrondi ArrondirSousNormal(int precision, int champ, std::uint64_t sig, std::uint64_t extra);

// (sig + extra / 2^64) * 2^(champ - bias - 63), sig with its leading bit set,
// rounded to P bits of significand in a format whose normal numbers have
// fields 1..ChampMax - 1: the extended format itself (P = 64) and the double
// an operand is narrowed to (P = 53).
template <int P, int ChampMax>
inline Arrondi ArrondirAuFormat(int champ, std::uint64_t sig, std::uint64_t extra) {
    static_assert(P >= 2 && P <= 64);
    constexpr std::uint64_t kTete = std::uint64_t{1} << (P - 1);
    if constexpr (P < 64) {
        extra = (sig << P) | std::uint64_t{extra != 0};
        sig >>= 64 - P;
    }
    if (champ < 1) [[unlikely]]
        return ArrondirSousNormal(P, champ, sig, extra);
    const Fautes fautes = extra != 0 ? kFauteInexact : Fautes{0};
    if (MonteAuPlusPres(sig, extra) && ++sig == kTete << 1) {  // for P = 64, a carry out wraps to 0
        sig = kTete;
        ++champ;
    }
    if (champ >= ChampMax) [[unlikely]]
        return {ChampMax, kTete, static_cast<Fautes>(kFauteDepassement | kFauteInexact)};
    return {champ, sig, fautes};
}

// The product of two normalised significands under the sum of their fields,
// champ = field(a) + field(b) - kBiais (fields of denormal operands <= 0).
inline Resultat MultiplierSignificandes(bool negatif, int champ, std::uint64_t sa, std::uint64_t sb) {
    const Large produit = Produit(sa, sb);
    std::uint64_t sig = produit.haut;
    std::uint64_t extra = produit.bas;
    if (sig & Extended::kBitEntier) {
        ++champ;
    } else {
        sig = (sig << 1) | (extra >> 63);
        extra <<= 1;
    }
    return ArrondirEtRanger(negatif, champ, sig, extra);
}

// The quotient of two normalised significands, champ = field(a) - field(b) +
// kBiais. The numerator is placed so that the quotient has exactly 64 bits;
// the remainder then decides the rounding.
inline Resultat DiviserSignificandes(bool negatif, int champ, std::uint64_t sa, std::uint64_t sb) {
    Large numerateur{sa >> 1, sa << 63};
    if (sa < sb) {
        numerateur = {sa, 0};
        --champ;
    }
    const QuotientReste q = Quotient(numerateur, sb);
    return ArrondirEtRanger(negatif, champ, q.quotient, ExtraDuReste(q.reste, sb));
}

// sig * 2^(e - 63), for -1 <= e <= 62 and sig with its leading bit set,
// rounded to an integer.
inline Resultat ArrondirEntierSignificande(bool negatif, int e, std::uint64_t sig) {
    const int decalage = 63 - e;  // 1..64
    std::uint64_t entier = decalage == 64 ? 0 : sig >> decalage;
    const std::uint64_t fraction = sig << (64 - decalage);
    if (MonteAuPlusPres(entier, fraction)) ++entier;  // entier < 2^63: no carry out
    const Fautes fautes = fraction != 0 ? kFauteInexact : Fautes{0};
    if (entier == 0) return {Extended::Champs(negatif, 0, 0), fautes};
    const Extended v = Extended::DepuisNaturel(entier);
    return {negatif ? -v : v, fautes};
}

// (sig + extra / 2^64) * 2^(champ - kBiais - 63) rounded to a double: sig
// with its leading bit set, champ the extended exponent field.
inline double ArrondirEnDouble(bool negatif, int champ, std::uint64_t sig, std::uint64_t extra, Fautes* fautes) {
    const Arrondi r = ArrondirAuFormat<53, 0x7FF>(champ - Extended::kBiais + 1023, sig, extra);
    if (fautes) *fautes = r.fautes;
    const std::uint64_t signe = negatif ? std::uint64_t{1} << 63 : 0;
    // A denormal that rounded up to 2^-1022 has its field 1 in r.champ.
    return std::bit_cast<double>(signe | (static_cast<std::uint64_t>(r.champ) << 52) |
                                 (r.sig & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace detail

inline Resultat ArrondirEtRanger(bool negatif, int champ, std::uint64_t sig, std::uint64_t extra) {
    const detail::Arrondi r = detail::ArrondirAuFormat<64, Extended::kExposantMax>(champ, sig, extra);
    return {Extended::Champs(negatif, static_cast<std::uint16_t>(r.champ), r.sig), r.fautes};
}

inline Resultat Additionner(Extended a, Extended b) {
    // Two normals of one sign: the larger's significand plus the smaller's
    // shifted right, the bits shifted out kept below for the rounding.
    if (detail::EstNormal(a) && detail::EstNormal(b) && a.Negatif() == b.Negatif()) {
        if (b.Exposant() > a.Exposant() || (b.Exposant() == a.Exposant() && b.Significande() > a.Significande())) {
            const Extended t = a;
            a = b;
            b = t;
        }
        const int ecart = a.Exposant() - b.Exposant();
        std::uint64_t sig = a.Significande();
        std::uint64_t extra;
        if (ecart == 0) {
            extra = 0;
            sig += b.Significande();  // always carries: both have the integer bit
        } else if (ecart < 64) {
            extra = b.Significande() << (64 - ecart);
            sig += b.Significande() >> ecart;
        } else {
            // At 64 places the whole significand lies below; further down it
            // only counts as below one half and nonzero.
            extra = ecart == 64 ? b.Significande() : 1;
        }
        int champ = a.Exposant();
        if (sig < a.Significande() || ecart == 0) {  // a carry out of bit 63
            extra = (sig << 63) | (extra >> 1) | (extra & 1);
            sig = (sig >> 1) | Extended::kBitEntier;
            ++champ;
        }
        return ArrondirEtRanger(a.Negatif(), champ, sig, extra);
    }
    return AdditionnerGeneral(a, b);
}

inline Resultat Multiplier(Extended a, Extended b) {
    if (detail::EstNormal(a) && detail::EstNormal(b))
        return detail::MultiplierSignificandes(a.Negatif() != b.Negatif(),
                                               a.Exposant() + b.Exposant() - Extended::kBiais, a.Significande(),
                                               b.Significande());
    return MultiplierGeneral(a, b);
}

inline Resultat Diviser(Extended a, Extended b) {
    if (detail::EstNormal(a) && detail::EstNormal(b))
        return detail::DiviserSignificandes(a.Negatif() != b.Negatif(),
                                            a.Exposant() - b.Exposant() + Extended::kBiais, a.Significande(),
                                            b.Significande());
    return DiviserGeneral(a, b);
}

// A divisor known in advance, with its reciprocal, so that dividing by it
// runs on multiplications (Moller and Granlund's division by an invariant
// integer); the quotients are the same bits and faults as Diviser's.
class DiviseurFixe {
public:
    constexpr explicit DiviseurFixe(Extended d)
        : d_(d),
          // floor((2^128 - 1) / sig) - 2^64, for a significand with its top bit set.
          // (2^128 - 1 - 2^64 * sig) / sig, whose numerator's high word ~sig is below sig.
          inverse_(detail::EstNormal(d) ? Quotient({~d.Significande(), ~std::uint64_t{0}}, d.Significande()).quotient
                                        : 0) {}
    constexpr Extended Valeur() const { return d_; }

    friend inline Resultat Diviser(Extended a, const DiviseurFixe& b) {
        const Extended d = b.d_;
        if (detail::EstNormal(a) && detail::EstNormal(d)) {
            const std::uint64_t sa = a.Significande(), sb = d.Significande();
            int champ = a.Exposant() - d.Exposant() + Extended::kBiais;
            // The numerator haut:bas, with haut < sb, so the quotient has 64 bits.
            std::uint64_t haut = sa >> 1, bas = sa << 63;
            if (sa < sb) {
                haut = sa;
                bas = 0;
                --champ;
            }
            const Naturel128 estimation = Assembler(Produit(b.inverse_, haut)) + ((Naturel128(haut) << 64) | bas);
            std::uint64_t sig = Haut(estimation) + 1;
            std::uint64_t reste = bas - sig * sb;
            if (reste > static_cast<std::uint64_t>(estimation)) {
                --sig;
                reste += sb;
            }
            if (reste >= sb) {
                ++sig;
                reste -= sb;
            }
            return ArrondirEtRanger(a.Negatif() != d.Negatif(), champ, sig, detail::ExtraDuReste(reste, sb));
        }
        return DiviserGeneral(a, d);
    }

private:
    Extended d_;
    std::uint64_t inverse_;
};

inline Resultat ArrondirEntier(Extended x) {
    const int e = x.Exposant() - Extended::kBiais;
    if (e >= -1 && e < 63 && (x.Significande() & Extended::kBitEntier))
        return detail::ArrondirEntierSignificande(x.Negatif(), e, x.Significande());
    return ArrondirEntierGeneral(x);
}

inline double VersDouble(Extended x, Fautes* fautes) {
    if (detail::EstNormal(x)) return detail::ArrondirEnDouble(x.Negatif(), x.Exposant(), x.Significande(), 0, fautes);
    return VersDoubleGeneral(x, fautes);
}

constexpr Extended Extended::DepuisDouble(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const bool negatif = (bits >> 63) != 0;
    const auto exposant = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exposant == 0x7FF) {
        // Infinity, or a NaN made quiet as loading it would.
        const std::uint64_t sig = fraction == 0 ? kBitEntier : kBitEntier | (std::uint64_t{1} << 62) | (fraction << 11);
        return Champs(negatif, kExposantMax, sig);
    }
    if (exposant == 0) {
        if (fraction == 0) return Champs(negatif, 0, 0);
        const int decalage = std::countl_zero(fraction);  // 12..63
        // fraction * 2^-1074, normalised: leading bit to bit 63.
        return Champs(negatif, static_cast<std::uint16_t>(kBiais - 1074 + 63 - decalage), fraction << decalage);
    }
    return Champs(negatif, static_cast<std::uint16_t>(exposant - 1023 + kBiais), kBitEntier | (fraction << 11));
}

constexpr Extended Extended::DepuisNaturel(std::uint64_t n) {
    if (n == 0) return Extended();
    const int decalage = std::countl_zero(n);
    return Champs(false, static_cast<std::uint16_t>(kBiais + 63 - decalage), n << decalage);
}

constexpr Extended Extended::DepuisEntier(std::int64_t n) {
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Extended v = DepuisNaturel(magnitude);
    return n < 0 ? -v : v;
}

constexpr std::partial_ordering Extended::Comparer(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return std::partial_ordering::unordered;
    // Value order of the magnitudes: the exponent field then the significand,
    // with the field of a denormal (0) read as 1, where pseudo-denormals
    // (integer bit set under field 0) meet the smallest normals.
    auto cle = [](Extended x, std::uint64_t& sig) {
        sig = x.significande_;
        return x.Exposant() == 0 ? 1 : x.Exposant();
    };
    std::uint64_t sa = 0, sb = 0;
    const int ea = cle(a, sa), eb = cle(b, sb);
    const bool za = sa == 0, zb = sb == 0;  // finite with a zero significand: a zero
    if (za && zb) return std::partial_ordering::equivalent;
    const bool na = a.Negatif() && !za, nb = b.Negatif() && !zb;
    if (na != nb) return na ? std::partial_ordering::less : std::partial_ordering::greater;
    std::partial_ordering magnitude = std::partial_ordering::equivalent;
    if (za || zb) {
        magnitude = za ? std::partial_ordering::less : std::partial_ordering::greater;
    } else if (ea != eb) {
        magnitude = ea < eb ? std::partial_ordering::less : std::partial_ordering::greater;
    } else if (sa != sb) {
        magnitude = sa < sb ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    if (!na) return magnitude;
    return magnitude == std::partial_ordering::less      ? std::partial_ordering::greater
           : magnitude == std::partial_ordering::greater ? std::partial_ordering::less
                                                         : magnitude;
}

}  // namespace calc
