#include "mpfr_model.h"

// <cstdint> first: mpfr.h declares its intmax_t functions only after it.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace model {

namespace {

constexpr mpfr_prec_t kPrecisionEtendue = 64;
// The x87 extended range in MPFR's terms (x = 0.1b... * 2^e): the smallest
// subnormal 2^-16445 sits at emin - 1, the largest value is below 2^16384.
constexpr mpfr_exp_t kEminEtendu = -16444;
constexpr mpfr_exp_t kEmaxEtendu = 16384;

class Reel {
public:
    explicit Reel(mpfr_prec_t precision = kPrecisionEtendue) { mpfr_init2(v_, precision); }
    ~Reel() { mpfr_clear(v_); }
    Reel(const Reel&) = delete;
    Reel& operator=(const Reel&) = delete;
    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

// MPFR's exponent range is global state: set the extended one for the
// duration of a call and give the caller back its own.
class PlageEtendue {
public:
    PlageEtendue() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(kEminEtendu);
        mpfr_set_emax(kEmaxEtendu);
    }
    ~PlageEtendue() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    PlageEtendue(const PlageEtendue&) = delete;
    PlageEtendue& operator=(const PlageEtendue&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

// One x87 rounding: MPFR rounded to 64 bits already; this re-rounds results
// in the subnormal range at their reduced precision without double rounding.
void Etendu(mpfr_ptr x, int inexact) { mpfr_subnormalize(x, inexact, MPFR_RNDN); }

constexpr std::size_t kTaille = 32 + 15 + 9;

// 10^n rounded once to the extended format, for the n the tables hold.
mpfr_srcptr Puissance(unsigned long n) {
    struct Table {
        mpfr_t valeurs[kTaille];
        unsigned long exposants[kTaille];
        Table() {
            std::size_t i = 0;
            for (unsigned long k = 0; k < 32; ++k) exposants[i++] = k;
            for (unsigned long k = 1; k <= 15; ++k) exposants[i++] = 32 * k;
            for (unsigned long k = 1; k <= 9; ++k) exposants[i++] = 512 * k;
            PlageEtendue plage;
            for (i = 0; i < kTaille; ++i) {
                mpfr_init2(valeurs[i], kPrecisionEtendue);
                mpfr_ui_pow_ui(valeurs[i], 10, exposants[i], MPFR_RNDN);
            }
        }
    };
    static Table table;
    for (std::size_t i = 0; i < kTaille; ++i)
        if (table.exposants[i] == n) return table.valeurs[i];
    std::abort();
}

// x = x * 10^p as the conversions scale: 10^(p mod 32), then 10^(32k) for
// k = (p div 32) mod 16, then 10^(512k) for k = p div 512, one rounding each.
void Echelle(mpfr_ptr x, long p) {
    if (p == 0) return;
    if (p <= -5120) {
        mpfr_set_zero(x, 1);
        return;
    }
    if (p >= 5120) std::abort();  // no conversion asks for this
    const unsigned long n = static_cast<unsigned long>(p > 0 ? p : -p);
    const unsigned long facteurs[3] = {n % 32, 32 * ((n / 32) % 16), 512 * (n / 512)};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && facteurs[i] == 0) continue;
        const int inexact = p > 0 ? mpfr_mul(x, x, Puissance(facteurs[i]), MPFR_RNDN)
                                  : mpfr_div(x, x, Puissance(facteurs[i]), MPFR_RNDN);
        Etendu(x, inexact);
    }
}

// An extended value already rounded to the format (64 bits, subnormalised)
// written as its fields.
calc::Extended VersEtendu(mpfr_srcptr x) {
    const bool negatif = mpfr_signbit(x) != 0;
    if (mpfr_nan_p(x)) return calc::Extended::Champs(negatif, 0x7FFF, 0xC000000000000000);
    if (mpfr_inf_p(x)) return calc::Extended::Champs(negatif, 0x7FFF, 0x8000000000000000);
    if (mpfr_zero_p(x)) return calc::Extended::Champs(negatif, 0, 0);
    const long e = static_cast<long>(mpfr_get_exp(x)) - 1;  // 2^e <= |x| < 2^(e+1)
    Reel entier;
    mpfr_abs(entier.get(), x, MPFR_RNDN);
    mpfr_mul_2si(entier.get(), entier.get(), 63 - e, MPFR_RNDN);  // exact: 2^63 <= entier < 2^64
    std::uint64_t sig = mpfr_get_uj(entier.get(), MPFR_RNDN);
    long champ = e + 16383;
    if (champ < 1) {
        // A subnormal: its field scales like 1, its significand is shifted.
        sig >>= 1 - champ;
        champ = 0;
    }
    return calc::Extended::Champs(negatif, static_cast<std::uint16_t>(champ), sig);
}

// The exact value of an extended encoding (a finite one, or an infinity).
void DepuisEtendu(mpfr_ptr x, calc::Extended v) {
    if (v.EstInfini()) {
        mpfr_set_inf(x, v.Negatif() ? -1 : 1);
        return;
    }
    if (!v.EstFini()) std::abort();  // the model is never given a NaN
    if (v.Significande() == 0) {
        mpfr_set_zero(x, v.Negatif() ? -1 : 1);
        return;
    }
    const long champ = v.Exposant() == 0 ? 1 : v.Exposant();
    mpfr_set_uj_2exp(x, v.Significande(), champ - 16383 - 63, MPFR_RNDN);  // 64 bits: exact
    if (v.Negatif()) mpfr_neg(x, x, MPFR_RNDN);
}

bool Chiffre(char c) { return c >= '0' && c <= '9'; }

long DivisionPlancher(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

Compteurs& CompteursModele() {
    static Compteurs compteurs;
    return compteurs;
}

calc::Extended PuissanceDix(calc::Extended x, int p) {
    PlageEtendue plage;
    Reel r;
    DepuisEtendu(r.get(), x);
    Echelle(r.get(), p);
    return VersEtendu(r.get());
}

std::optional<calc::Extended> TexteVersNombre(std::string_view t, char separateur) {
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n && t[i] == ' ') ++i;
    bool negatif = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';

    std::string chiffres;
    long chiffresFraction = 0;
    bool mantisse = false;
    while (i < n && Chiffre(t[i])) {
        chiffres += t[i++];
        mantisse = true;
    }
    if (i < n && t[i] == separateur) {
        ++i;
        mantisse = true;
        while (i < n && Chiffre(t[i])) {
            chiffres += t[i++];
            ++chiffresFraction;
        }
    }
    if (!mantisse) return std::nullopt;

    long exposant = 0;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool exposantNegatif = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) exposantNegatif = t[i++] == '-';
        while (i < n && Chiffre(t[i]) && exposant < 500) exposant = exposant * 10 + (t[i++] - '0');
        if (exposantNegatif) exposant = -exposant;
    }
    while (i < n && t[i] == ' ') ++i;
    if (i != n) return std::nullopt;

    PlageEtendue plage;
    Reel m;
    mpfr_set_zero(m.get(), 1);
    for (char c : chiffres) {
        Etendu(m.get(), mpfr_mul_ui(m.get(), m.get(), 10, MPFR_RNDN));
        Etendu(m.get(), mpfr_add_ui(m.get(), m.get(), static_cast<unsigned long>(c - '0'), MPFR_RNDN));
        if (mpfr_inf_p(m.get())) return std::nullopt;
    }
    Echelle(m.get(), exposant - chiffresFraction);
    if (mpfr_inf_p(m.get())) return std::nullopt;
    if (negatif) mpfr_neg(m.get(), m.get(), MPFR_RNDN);
    return VersEtendu(m.get());
}

FormeDecimale VersFormeDecimale(calc::Extended valeur) {
    FormeDecimale forme;
    if (valeur.EstNul()) return forme;
    PlageEtendue plage;
    Reel a;
    DepuisEtendu(a.get(), valeur);
    mpfr_abs(a.get(), a.get(), MPFR_RNDN);
    const long e2 = static_cast<long>(mpfr_get_exp(a.get())) - 1;  // 2^e2 <= a < 2^(e2+1)
    long n = DivisionPlancher(e2 * 19728, 65536) + 1;

    Reel dix17, dix18;
    mpfr_ui_pow_ui(dix17.get(), 10, 17, MPFR_RNDN);
    mpfr_ui_pow_ui(dix18.get(), 10, 18, MPFR_RNDN);
    Reel s;
    auto etapes3et4 = [&] {
        mpfr_set(s.get(), a.get(), MPFR_RNDN);
        Echelle(s.get(), 18 - n);
        mpfr_rint(s.get(), s.get(), MPFR_RNDN);
        if (mpfr_cmp(s.get(), dix18.get()) >= 0) {
            ++CompteursModele().divisionParDix;
            Etendu(s.get(), mpfr_div_ui(s.get(), s.get(), 10, MPFR_RNDN));
            mpfr_rint(s.get(), s.get(), MPFR_RNDN);
            ++n;
        }
    };
    etapes3et4();
    if (mpfr_cmp(s.get(), dix17.get()) < 0) {
        ++CompteursModele().estimationTropHaute;
        --n;
        etapes3et4();
    }

    mpz_t entier;
    mpz_init(entier);
    mpfr_get_z(entier, s.get(), MPFR_RNDN);
    std::vector<char> texte(mpz_sizeinbase(entier, 10) + 2);
    mpz_get_str(texte.data(), 10, entier);
    std::string dixHuit(texte.data());
    mpz_clear(entier);
    if (dixHuit.size() == 19) {
        // s / 10 rounded up to 10^18 itself: the same digits one place on.
        ++CompteursModele().dixPuissance18Exact;
        dixHuit.pop_back();
        ++n;
    }
    if (dixHuit.size() != 18) std::abort();

    std::string quinze = dixHuit.substr(0, 15);
    if (dixHuit[15] >= '5') {
        int k = 14;
        while (k >= 0 && quinze[static_cast<std::size_t>(k)] == '9') quinze[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            ++CompteursModele().retenueDebordante;
            quinze.assign(1, '1');
            ++n;
        } else {
            ++quinze[static_cast<std::size_t>(k)];
        }
    }
    while (!quinze.empty() && quinze.back() == '0') quinze.pop_back();
    forme.chiffres = quinze;
    forme.exposant = static_cast<int>(n);
    forme.negatif = valeur.Negatif();
    return forme;
}

std::string NombreVersTexte(calc::Extended valeur, char separateur) {
    const FormeDecimale f = VersFormeDecimale(valeur);
    if (f.chiffres.empty()) return "0";
    std::string texte = f.negatif ? "-" : "";
    const int compte = static_cast<int>(f.chiffres.size());
    if (f.exposant >= 1 && f.exposant <= 15) {
        const auto entiers = static_cast<std::size_t>(f.exposant);
        texte += f.chiffres.substr(0, entiers);
        if (compte < f.exposant) texte.append(entiers - f.chiffres.size(), '0');
        if (compte > f.exposant) {
            texte += separateur;
            texte.append(f.chiffres, entiers);
        }
    } else if (f.exposant >= -3 && f.exposant <= 0) {
        texte += '0';
        texte += separateur;
        texte.append(static_cast<std::size_t>(-f.exposant), '0');
        texte += f.chiffres;
    } else {
        texte += f.chiffres[0];
        if (compte > 1) {
            texte += separateur;
            texte.append(f.chiffres, 1);
        }
        texte += 'E';
        texte += std::to_string(f.exposant - 1);
    }
    return texte;
}

calc::Extended Operation(double a, char op, double b) {
    PlageEtendue plage;
    Reel x, y, r;
    mpfr_set_d(x.get(), a, MPFR_RNDN);
    mpfr_set_d(y.get(), b, MPFR_RNDN);
    int inexact = 0;
    switch (op) {
        case '+': inexact = mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case '-': inexact = mpfr_sub(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case 'x': inexact = mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        case '/': inexact = mpfr_div(r.get(), x.get(), y.get(), MPFR_RNDN); break;
        default: std::abort();
    }
    Etendu(r.get(), inexact);
    return VersEtendu(r.get());
}

std::optional<double> VersDouble(calc::Extended valeur) {
    PlageEtendue plage;
    Reel x, d(53);
    DepuisEtendu(x.get(), valeur);
    if (mpfr_zero_p(x.get())) return valeur.Negatif() ? -0.0 : 0.0;
    Reel plusPetitNormal(53);
    mpfr_set_ui_2exp(plusPetitNormal.get(), 1, -1022, MPFR_RNDN);
    if (mpfr_cmpabs(x.get(), plusPetitNormal.get()) < 0) {
        // Subnormal doubles are the multiples of 2^-1074: round in fixed point.
        Reel y(kPrecisionEtendue + 1100);
        mpfr_mul_2si(y.get(), x.get(), 1074, MPFR_RNDN);
        mpfr_rint(y.get(), y.get(), MPFR_RNDN);
        mpfr_mul_2si(y.get(), y.get(), -1074, MPFR_RNDN);
        return mpfr_get_d(y.get(), MPFR_RNDN);
    }
    mpfr_set(d.get(), x.get(), MPFR_RNDN);
    if (mpfr_get_exp(d.get()) > 1024) return std::nullopt;
    return mpfr_get_d(d.get(), MPFR_RNDN);
}

calc::Extended PlusProche(const char* decimal) {
    PlageEtendue plage;
    Reel x;
    const int inexact = mpfr_strtofr(x.get(), decimal, nullptr, 10, MPFR_RNDN);
    Etendu(x.get(), mpfr_check_range(x.get(), inexact, MPFR_RNDN));
    return VersEtendu(x.get());
}

}  // namespace model
