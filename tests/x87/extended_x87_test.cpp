// The extended type against the x87 on the same operands: every operation,
// bit for bit, and the faults raised. Random bit patterns and the edge
// classes of operands.h. CALC_X87_SEED varies the operands (a fixed seed
// otherwise, so a failure reproduces); CALC_X87_SCALE multiplies the number
// of cases (CALC_X87_SCALE=10 for a long run).
//
// Where the type deliberately differs from the x87, the case is left out
// here with its reason; the README lists them too:
// - the denormal-operand flag (0x02) is not one of the type's faults (no
//   setting of the program traps on it and no result depends on it);
// - a signalling-NaN double becomes the same quiet NaN as fld m64 makes, but
//   the conversion, a plain constructor, reports no invalid fault (the
//   engine's operands are never NaNs).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <mpfr.h>

#include "extended_hex.h"
#include "operands.h"
#include "x87_operations.h"

namespace {

using calc::Extended;
using calc::Fautes;
using calc::Resultat;
using x87::Champs;

std::uint64_t Graine() {
    const char* texte = std::getenv("CALC_X87_SEED");
    return texte ? std::strtoull(texte, nullptr, 0) : 0x8087'2026;
}

long Nombre(long parDefaut) {
    const char* texte = std::getenv("CALC_X87_SCALE");
    const long facteur = texte ? std::strtol(texte, nullptr, 10) : 1;
    return parDefaut * (facteur > 0 ? facteur : 1);
}

std::string Hexa(Fautes f) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "0x%02x", static_cast<unsigned>(f));
    return texte;
}

std::string Valeur(Extended x) {
    return Champs(x) + " (" + calc::EcrireHexa(x) + ")";
}

// Counts the differences and keeps the first few, written in hex.
class Ecarts {
public:
    void Noter(const std::string& quoi) {
        if (premiers_.size() < 20) premiers_.push_back(quoi);
        ++nombre_;
    }
    long Nombre() const { return nombre_; }
    std::string Liste() const {
        std::string s;
        for (const auto& p : premiers_) s += p + "\n";
        return s;
    }

private:
    long nombre_ = 0;
    std::vector<std::string> premiers_;
};

void Comparer(Ecarts& ecarts, const char* op, Extended a, Extended b, const Resultat& type, const x87::Sortie& temoin) {
    if (type.valeur.MemesBits(temoin.valeur) && type.fautes == temoin.fautes) return;
    ecarts.Noter(std::string(op) + " a=" + Valeur(a) + " b=" + Valeur(b) + ": type " + Valeur(type.valeur) + " faults " +
                 Hexa(type.fautes) + ", x87 " + Valeur(temoin.valeur) + " faults " + Hexa(temoin.fautes));
}

#define EXPECT_NO_DIFFERENCE(ecarts, cas)                                                              \
    do {                                                                                                \
        std::printf("[ x87      ] %ld cases, seed 0x%llx\n", static_cast<long>(cas),                     \
                    static_cast<unsigned long long>(Graine()));                                         \
        EXPECT_EQ((ecarts).Nombre(), 0) << "differences from the x87 (first ones):\n" << (ecarts).Liste(); \
    } while (false)

TEST(TemoinX87, AddSubtractMultiplyDivide) {
    x87test::Operandes operandes(Graine());
    Ecarts ecarts;
    const long paires = Nombre(4'000'000);
    for (long i = 0; i < paires; ++i) {
        const auto [a, b] = operandes.Paire();
        Comparer(ecarts, "+", a, b, calc::Additionner(a, b), x87::Binaire(x87::Operation::Plus, a, b));
        Comparer(ecarts, "-", a, b, calc::Soustraire(a, b), x87::Binaire(x87::Operation::Moins, a, b));
        Comparer(ecarts, "x", a, b, calc::Multiplier(a, b), x87::Binaire(x87::Operation::Fois, a, b));
        Comparer(ecarts, "/", a, b, calc::Diviser(a, b), x87::Binaire(x87::Operation::Divise, a, b));
    }
    EXPECT_NO_DIFFERENCE(ecarts, 4 * paires);
}

TEST(TemoinX87, DivisionByAFixedDivisorLikeFdiv) {
    // The conversions divide by their power tables through precomputed
    // reciprocals: any divisor must give the x87's quotient and faults.
    x87test::Operandes operandes(Graine() + 7);
    Ecarts ecarts;
    const long paires = Nombre(1'000'000);
    for (long i = 0; i < paires; ++i) {
        const auto [a, b] = operandes.Paire();
        const calc::DiviseurFixe diviseur(b);
        Comparer(ecarts, "/ (fixed divisor)", a, b, Diviser(a, diviseur), x87::Binaire(x87::Operation::Divise, a, b));
    }
    EXPECT_NO_DIFFERENCE(ecarts, paires);
}

TEST(TemoinX87, OperatorsGiveTheValuesOfTheOperations) {
    // The operators drop the faults and nothing else.
    x87test::Operandes operandes(Graine() + 1);
    Ecarts ecarts;
    const long paires = Nombre(200'000);
    for (long i = 0; i < paires; ++i) {
        const auto [a, b] = operandes.Paire();
        const Extended valeurs[] = {a + b, a - b, a * b, a / b};
        const x87::Operation ops[] = {x87::Operation::Plus, x87::Operation::Moins, x87::Operation::Fois,
                                      x87::Operation::Divise};
        for (int k = 0; k < 4; ++k) {
            const x87::Sortie temoin = x87::Binaire(ops[k], a, b);
            if (!valeurs[k].MemesBits(temoin.valeur))
                ecarts.Noter("operator " + std::string(1, "+-x/"[k]) + " a=" + Valeur(a) + " b=" + Valeur(b) + ": " +
                             Valeur(valeurs[k]) + ", x87 " + Valeur(temoin.valeur));
        }
        Extended c = a;
        c += b;
        c -= b;
        c *= b;
        c /= b;
        Extended d = x87::Binaire(x87::Operation::Plus, a, b).valeur;
        d = x87::Binaire(x87::Operation::Moins, d, b).valeur;
        d = x87::Binaire(x87::Operation::Fois, d, b).valeur;
        d = x87::Binaire(x87::Operation::Divise, d, b).valeur;
        if (!c.MemesBits(d)) ecarts.Noter("a += b -= b *= b /= b, a=" + Valeur(a) + " b=" + Valeur(b));
    }
    EXPECT_NO_DIFFERENCE(ecarts, 5 * paires);
}

TEST(TemoinX87, RoundToIntegerLikeFrndint) {
    x87test::Operandes operandes(Graine() + 2);
    Ecarts ecarts;
    const long cas = Nombre(1'000'000);
    for (long i = 0; i < cas; ++i) {
        const Extended x = operandes.PresDEntier();
        Comparer(ecarts, "frndint", x, Extended(), calc::ArrondirEntier(x), x87::ArrondirEntier(x));
    }
    EXPECT_NO_DIFFERENCE(ecarts, cas);
}

TEST(TemoinX87, NarrowToDoubleLikeFstpM64) {
    x87test::Operandes operandes(Graine() + 3);
    Ecarts ecarts;
    const long cas = Nombre(2'000'000);
    for (long i = 0; i < cas; ++i) {
        const Extended x = operandes.PresDeDouble();
        Fautes fautes = 0xFF;
        const double d = calc::VersDouble(x, &fautes);
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        const x87::SortieDouble temoin = x87::VersDouble(x);
        // Without the fault pointer, the same value.
        const double sansFautes = calc::VersDouble(x);
        std::uint64_t bits2;
        std::memcpy(&bits2, &sansFautes, sizeof bits2);
        if (bits != temoin.bits || fautes != temoin.fautes || bits2 != bits) {
            char texte[96];
            std::snprintf(texte, sizeof texte, ": type 0x%016llx faults %s, x87 0x%016llx faults %s",
                          static_cast<unsigned long long>(bits), Hexa(fautes).c_str(),
                          static_cast<unsigned long long>(temoin.bits), Hexa(temoin.fautes).c_str());
            ecarts.Noter("fstp m64 " + Valeur(x) + texte);
        }
    }
    EXPECT_NO_DIFFERENCE(ecarts, cas);
}

TEST(TemoinX87, ConstructionFromDoubleAndIntegerLikeFldAndFild) {
    x87test::Operandes operandes(Graine() + 4);
    Ecarts ecarts;
    const long cas = Nombre(1'000'000);
    for (long i = 0; i < cas; ++i) {
        std::uint64_t bits = operandes.Bits();
        switch (i % 4) {
        case 0: bits &= 0x800FFFFFFFFFFFFF; break;                             // zeros and subnormals
        case 1: bits |= 0x7FF0000000000000; break;                             // infinities and NaNs
        case 2: bits = (bits & 0x800FFFFFFFFFFFFF) | (std::uint64_t{1} << 52); break;  // smallest normals
        default: break;
        }
        if (i % 64 == 1) bits &= 0xFFF0000000000000;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const Extended type = Extended(d);
        const x87::Sortie temoin = x87::DepuisDouble(bits);
        const bool signalant = (bits & 0x7FF0000000000000) == 0x7FF0000000000000 && (bits & 0x000FFFFFFFFFFFFF) != 0 &&
                               (bits & 0x0008000000000000) == 0;
        // The constructor reports no fault: the x87 raises invalid on a
        // signalling NaN only (the denormal flag is not compared).
        const Fautes attendu = signalant ? calc::kFauteInvalide : 0;
        if (!type.MemesBits(temoin.valeur) || temoin.fautes != attendu || !Extended::DepuisDouble(d).MemesBits(type)) {
            char texte[40];
            std::snprintf(texte, sizeof texte, "fld m64 0x%016llx", static_cast<unsigned long long>(bits));
            ecarts.Noter(texte + std::string(": type ") + Valeur(type) + ", x87 " + Valeur(temoin.valeur) + " faults " +
                         Hexa(temoin.fautes));
        }

        const std::int64_t n = operandes.Entier();
        const x87::Sortie entier = x87::DepuisEntier(n);
        const Extended typeEntier = Extended::DepuisEntier(n);
        const bool naturelJuste = n < 0 || Extended::DepuisNaturel(static_cast<std::uint64_t>(n)).MemesBits(entier.valeur);
        if (!typeEntier.MemesBits(entier.valeur) || entier.fautes != 0 || !naturelJuste)
            ecarts.Noter("fild " + std::to_string(n) + ": type " + Valeur(typeEntier) + ", x87 " + Valeur(entier.valeur));
        // And back: the integer a value holds.
        if (n >= 0 && calc::VersNaturel(entier.valeur) != static_cast<std::uint64_t>(n))
            ecarts.Noter("VersNaturel " + std::to_string(n));
    }
    EXPECT_NO_DIFFERENCE(ecarts, 2 * cas);
}

TEST(TemoinX87, ComparisonsLikeFucomAndNegationLikeFchs) {
    x87test::Operandes operandes(Graine() + 5);
    Ecarts ecarts;
    const long paires = Nombre(1'000'000);
    for (long i = 0; i < paires; ++i) {
        const auto [a, b] = operandes.Paire();
        const x87::SortieComparaison temoin = x87::Comparer(a, b);
        const bool inf = temoin.ordre == x87::Ordre::Inferieur, egal = temoin.ordre == x87::Ordre::Egal,
                   sup = temoin.ordre == x87::Ordre::Superieur;
        const auto ordre = a <=> b;
        const bool justes = (ordre < 0) == inf && (ordre == 0) == egal && (ordre > 0) == sup &&
                            (a < b) == inf && (a <= b) == (inf || egal) && (a > b) == sup &&
                            (a >= b) == (sup || egal) && (a == b) == egal && (a != b) == !egal;
        if (!justes) ecarts.Noter("fucom a=" + Valeur(a) + " b=" + Valeur(b) + ": x87 order " +
                                  std::to_string(static_cast<int>(temoin.ordre)));
        const x87::Sortie oppose = x87::Opposer(a);
        if (!(-a).MemesBits(oppose.valeur) || oppose.fautes != 0)
            ecarts.Noter("fchs " + Valeur(a) + ": type " + Valeur(-a) + ", x87 " + Valeur(oppose.valeur));
        // Abs is the sign cleared, as fabs does.
        if (Abs(a).Negatif() || Abs(a).Exposant() != a.Exposant() || Abs(a).Significande() != a.Significande())
            ecarts.Noter("Abs " + Valeur(a));
    }
    EXPECT_NO_DIFFERENCE(ecarts, 2 * paires);
}

// Hexadecimal text: written as glibc's printf("%La") writes the x87 value,
// read as its strtold reads it.
std::string Imprime(Extended x) {
    char texte[64];
    std::snprintf(texte, sizeof texte, "%La", x87::VersLongDouble(x));
    return texte;
}

std::string TexteHexaAuHasard(x87test::Operandes& o) {
    static constexpr char kChiffres[] = "0123456789abcdefABCDEF";
    std::string t;
    if (o.Entre(0, 3) == 0) t += ' ';
    const int signe = o.Entre(0, 2);
    if (signe == 1) t += '-';
    if (signe == 2) t += '+';
    t += o.Entre(0, 1) ? "0x" : "0X";
    switch (o.Entre(0, 3)) {
    case 0: {  // 65 significant bits ending in a 1: an exact tie
        t += "1.";
        for (int i = 0; i < 15; ++i) t += kChiffres[o.Entre(0, 15)];
        t += "13579bdf"[o.Entre(0, 7)];
        if (o.Entre(0, 1)) t += std::string(static_cast<std::size_t>(o.Entre(1, 40)), '0');
        else if (o.Entre(0, 1)) t += std::string(static_cast<std::size_t>(o.Entre(1, 40)), '0') + "1";  // just above
        break;
    }
    case 1: {  // leading zeros, a point anywhere
        t += std::string(static_cast<std::size_t>(o.Entre(0, 5)), '0');
        const int n = o.Entre(1, 40), point = o.Entre(0, n + 1);
        for (int i = 0; i < n; ++i) {
            if (i == point) t += '.';
            t += kChiffres[o.Entre(0, 21)];
        }
        break;
    }
    case 2:  // the extremes: a full significand of ones
        t += "f.ffffffffffffffff";
        t += o.Entre(0, 1) ? "8" : "7ff";
        break;
    default: {
        const int n = o.Entre(1, 20);
        for (int i = 0; i < n; ++i) t += kChiffres[o.Entre(0, 15)];
        break;
    }
    }
    if (o.Entre(0, 5) != 0) {
        t += o.Entre(0, 1) ? 'p' : 'P';
        int e;
        switch (o.Entre(0, 3)) {
        case 0: e = 16384 + o.Entre(-8, 4); break;
        case 1: e = -16445 + o.Entre(-8, 70); break;
        case 2: e = o.Entre(-1100, 1100); break;
        default: e = o.Entre(-40000, 40000); break;
        }
        if (e < 0) t += '-';
        else if (o.Entre(0, 1)) t += '+';
        t += std::to_string(e < 0 ? -e : e);
    }
    return t;
}

// The exact rounding of a hexadecimal text to the extended format, by MPFR:
// 64 bits, exponents of the extended range, gradual underflow.
Extended ArrondiExact(const std::string& texte) {
    const mpfr_exp_t eminAvant = mpfr_get_emin(), emaxAvant = mpfr_get_emax();
    mpfr_set_emin(-16444);  // the last denormal place, 2^-16445, is 0.1b x 2^-16444
    mpfr_set_emax(16384);
    mpfr_t x;
    mpfr_init2(x, 64);
    std::size_t debut = texte.find_first_not_of(' ');
    const int inexact = mpfr_strtofr(x, texte.c_str() + debut, nullptr, 16, MPFR_RNDN);
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    const long double v = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(eminAvant);
    mpfr_set_emax(emaxAvant);
    return x87::DepuisLongDouble(v);
}

// Where strtold and the type disagree, MPFR decides. The C library rounds a
// denormal given with more than 64 significant bits twice (to 64 bits, then
// to the denormal's last place), so it is wrong on some exact ties there;
// the type rounds once, as the x87 arithmetic does.
TEST(TemoinX87, HexTextLikePrintfAndStrtold) {
    long doubleArrondiDeLaLibC = 0;
    x87test::Operandes operandes(Graine() + 6);
    Ecarts ecarts;
    const long cas = Nombre(500'000);
    for (long i = 0; i < cas; ++i) {
        const Extended x = i % 2 ? operandes.Un() : operandes.Paire().first;
        const std::string ecrit = calc::EcrireHexa(x), attendu = Imprime(x);
        if (ecrit != attendu) ecarts.Noter("%La " + Champs(x) + ": type \"" + ecrit + "\", printf \"" + attendu + "\"");

        // Read back the text printf wrote, then a text made up.
        for (const std::string& texte : {attendu, TexteHexaAuHasard(operandes)}) {
            const std::optional<Extended> lu = calc::LireHexa(texte);
            char* fin = nullptr;
            errno = 0;
            const long double reference = std::strtold(texte.c_str(), &fin);
            const bool complet = fin == texte.c_str() + texte.size();
            if (!complet) {
                if (lu) ecarts.Noter("LireHexa accepted \"" + texte + "\", strtold stops early");
                continue;
            }
            const Extended ref = x87::DepuisLongDouble(reference);
            if (lu && !lu->MemesBits(ref) && lu->Exposant() == 0 && lu->MemesBits(ArrondiExact(texte))) {
                ++doubleArrondiDeLaLibC;
                continue;
            }
            if (!lu || !lu->MemesBits(ref))
                ecarts.Noter("LireHexa \"" + texte + "\": type " + (lu ? Valeur(*lu) : std::string("refused")) +
                             ", strtold " + Valeur(ref));
        }
    }
    std::printf("[ x87      ] %ld texts where strtold rounds a denormal twice, the type once as MPFR\n",
                doubleArrondiDeLaLibC);
    EXPECT_NO_DIFFERENCE(ecarts, 3 * cas);
}

}  // namespace
