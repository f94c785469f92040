#include "extended.h"

#include <limits>
#include <utility>

#include "extended_nan.h"

namespace calc {

namespace detail {

Arrondi ArrondirSousNormal(int precision, int champ, std::uint64_t sig, std::uint64_t extra) {
    // Tiny after rounding: rounded to `precision` bits with an unbounded
    // exponent, the value would still be below the smallest normal. Only an
    // all-ones significand rounding up reaches it from field 0.
    const std::uint64_t tousUns = ~std::uint64_t{0} >> (64 - precision);
    const bool arrondiSansBorneMonte = sig == tousUns && extra >= Extended::kBitEntier;
    const bool minuscule = champ < 0 || !arrondiSansBorneMonte;
    const int decalage = 1 - champ;  // >= 1
    const std::uint64_t collant = extra != 0 ? 1 : 0;
    if (decalage < 64) {
        extra = (sig << (64 - decalage)) | collant;
        sig >>= decalage;
    } else if (decalage == 64) {
        extra = sig | collant;
        sig = 0;
    } else {
        extra = 1;  // sig is nonzero
        sig = 0;
    }
    Fautes fautes = extra != 0 ? kFauteInexact : Fautes{0};
    if (MonteAuPlusPres(sig, extra)) ++sig;
    if (minuscule && fautes) fautes |= kFauteSousDepassement;
    // A carry into the integer bit makes it the smallest normal.
    const std::uint64_t tete = std::uint64_t{1} << (precision - 1);
    return {(sig & tete) ? 1 : 0, sig, fautes};
}

}  // namespace detail

namespace {

using u128 = Naturel128;
using detail::Deballe;
using detail::Deballer;
using detail::kIndefini;

// Both operands finite; b's sign already flipped for a subtraction.
Resultat AdditionnerFinis(Extended a, Extended b) {
    Deballe x = Deballer(a), y = Deballer(b);
    if (x.nul && y.nul) return {Extended::Champs(x.negatif && y.negatif, 0, 0), 0};
    if (y.nul) return ArrondirEtRanger(x.negatif, x.champ, x.sig, 0);
    if (x.nul) return ArrondirEtRanger(y.negatif, y.champ, y.sig, 0);
    if (y.champ > x.champ || (y.champ == x.champ && y.sig > x.sig)) std::swap(x, y);  // |x| >= |y|
    const int ecart = x.champ - y.champ;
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
    int champ = x.champ;
    u128 somme;
    if (x.negatif == y.negatif) {
        somme = grand + petit;
        if (somme < grand) {  // carry out of bit 127
            const bool perdu = (somme & 1) != 0;
            somme = (somme >> 1) | (static_cast<u128>(1) << 127) | (perdu ? 1 : 0);
            ++champ;
        }
    } else {
        somme = grand - petit;
        if (somme == 0) return {Extended(), 0};  // x - x is +0 when rounding to nearest
        const std::uint64_t haut = Haut(somme);
        const int decalage = haut != 0 ? std::countl_zero(haut) : 64 + std::countl_zero(static_cast<std::uint64_t>(somme));
        // With ecart >= 2 at most one place is lost and the sticky bit stays
        // below; with ecart <= 1 nothing was shifted out.
        somme <<= decalage;
        champ -= decalage;
    }
    return ArrondirEtRanger(x.negatif, champ, Haut(somme), static_cast<std::uint64_t>(somme));
}

Resultat AdditionnerSignes(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return detail::PropagerNan(a, b);
    if (a.EstInfini() || b.EstInfini()) {
        if (a.EstInfini() && b.EstInfini() && a.Negatif() != b.Negatif()) return {kIndefini, kFauteInvalide};
        return {a.EstInfini() ? a : b, 0};
    }
    return AdditionnerFinis(a, b);
}

}  // namespace

int Extended::ExposantBinaire() const { return Deballer(*this).champ - kBiais; }

Resultat AdditionnerGeneral(Extended a, Extended b) { return AdditionnerSignes(a, b); }

Resultat Soustraire(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return detail::PropagerNan(a, b);
    return AdditionnerSignes(a, -b);
}

Resultat MultiplierGeneral(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return detail::PropagerNan(a, b);
    const bool negatif = a.Negatif() != b.Negatif();
    if (a.EstInfini() || b.EstInfini()) {
        if (a.EstNul() || b.EstNul()) return {kIndefini, kFauteInvalide};
        return {detail::Infini(negatif), 0};
    }
    const Deballe x = Deballer(a), y = Deballer(b);
    if (x.nul || y.nul) return {Extended::Champs(negatif, 0, 0), 0};
    return detail::MultiplierSignificandes(negatif, x.champ + y.champ - Extended::kBiais, x.sig, y.sig);
}

Resultat DiviserGeneral(Extended a, Extended b) {
    if (a.EstNan() || b.EstNan()) return detail::PropagerNan(a, b);
    const bool negatif = a.Negatif() != b.Negatif();
    if (a.EstInfini()) {
        if (b.EstInfini()) return {kIndefini, kFauteInvalide};
        return {detail::Infini(negatif), 0};
    }
    if (b.EstInfini()) return {Extended::Champs(negatif, 0, 0), 0};
    const Deballe x = Deballer(a), y = Deballer(b);
    if (y.nul) {
        if (x.nul) return {kIndefini, kFauteInvalide};
        return {detail::Infini(negatif), kFauteDivisionParZero};
    }
    if (x.nul) return {Extended::Champs(negatif, 0, 0), 0};
    return detail::DiviserSignificandes(negatif, x.champ - y.champ + Extended::kBiais, x.sig, y.sig);
}

Resultat ArrondirEntierGeneral(Extended x) {
    if (x.EstNan()) return detail::PropagerNan(x);
    if (x.EstInfini()) return {x, 0};
    const Deballe d = Deballer(x);
    const int e = d.champ - Extended::kBiais;
    if (d.nul || e >= 63) return {x, 0};
    if (e < -1) return {Extended::Champs(d.negatif, 0, 0), kFauteInexact};
    return detail::ArrondirEntierSignificande(d.negatif, e, d.sig);
}

std::uint64_t VersNaturel(Extended x) {
    const Deballe d = Deballer(x);
    const int e = d.champ - Extended::kBiais;
    if (d.nul || e < 0) return 0;
    return d.sig >> (63 - e);
}

double VersDoubleGeneral(Extended x, Fautes* fautes) {
    Fautes f = 0;
    double d;
    if (x.EstNan()) {
        d = detail::NanVersDouble(x, f);
    } else if (x.EstInfini()) {
        d = x.Negatif() ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else {
        const Deballe u = Deballer(x);
        if (!u.nul) return detail::ArrondirEnDouble(u.negatif, u.champ, u.sig, 0, fautes);
        d = x.Negatif() ? -0.0 : 0.0;
    }
    if (fautes) *fautes = f;
    return d;
}

}  // namespace calc
