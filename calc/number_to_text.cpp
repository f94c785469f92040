#include "number_to_text.h"

#include <cstring>

#include "powers_of_ten.h"

namespace calc {

namespace {

constexpr std::uint64_t kDixPuissance15 = 1'000'000'000'000'000ULL;

constexpr char kPaires[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four decimal digits of v < 10^4 at out[0..3].
inline void EcrireQuatre(char* out, std::uint64_t v) {
    std::memcpy(out, kPaires + 2 * (v / 100), 2);
    std::memcpy(out + 2, kPaires + 2 * (v % 100), 2);
}
constexpr std::uint64_t kDixPuissance17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kDixPuissance18 = 1'000'000'000'000'000'000ULL;

constexpr Extended kExtendedDixPuissance17 = Extended::DepuisNaturel(kDixPuissance17);
constexpr Extended kExtendedDixPuissance18 = Extended::DepuisNaturel(kDixPuissance18);

// s = PuissanceDix(a, 18 - N) rounded to an integer, brought below 10^18.
inline Extended Mise18Chiffres(Extended a, int& n) {
    Extended s = ArrondirEntier(PuissanceDix(a, 18 - n)).valeur;
    if (s >= kExtendedDixPuissance18) {
        s = ArrondirEntier(PuissanceDix(s, -1)).valeur;
        ++n;
    }
    return s;
}

}  // namespace

FormeDecimale VersFormeDecimale(Extended valeur) {
    FormeDecimale forme;
    if (valeur.EstNul() || !valeur.EstFini()) return forme;

    const Extended a = Abs(valeur);
    int n = ((a.ExposantBinaire() * 19728) >> 16) + 1;  // arithmetic shift: floor for negatives too
    Extended s = Mise18Chiffres(a, n);
    if (s < kExtendedDixPuissance17) {
        // The estimate was one too high.
        --n;
        s = Mise18Chiffres(a, n);
    }
    // Every s here is an integer below 10^19 < 2^64.
    std::uint64_t digits = VersNaturel(s);
    // s / 10 can round up to exactly 10^18 (from just below 10^19): same
    // digits, one place further.
    if (digits >= kDixPuissance18) {
        digits /= 10;
        ++n;
    }

    // Round the 18 digits to 15 on the 16th; the 17th and 18th play no part.
    std::uint64_t first15 = digits / 1000;
    if ((digits / 100) % 10 >= 5) {
        ++first15;
        if (first15 == kDixPuissance15) {
            first15 = 1;
            ++n;
        }
    }
    // first15 has 15 digits (or is the 1 of a carry): written at a fixed
    // width, in four independent groups, then its trailing zeros dropped.
    char* chiffres = forme.Chiffres.data();
    std::size_t length = 1;
    if (first15 == 1) {
        chiffres[0] = '1';
    } else {
        const std::uint64_t haut = first15 / 100'000'000;  // 7 digits
        const std::uint64_t bas = first15 % 100'000'000;   // 8 digits
        EcrireQuatre(chiffres + 7, bas / 10'000);
        EcrireQuatre(chiffres + 11, bas % 10'000);
        EcrireQuatre(chiffres + 3, haut % 10'000);
        const std::uint64_t tete = haut / 10'000;  // 3 digits
        chiffres[0] = static_cast<char>('0' + tete / 100);
        std::memcpy(chiffres + 1, kPaires + 2 * (tete % 100), 2);
        length = 15;
        while (chiffres[length - 1] == '0') --length;  // the first digit is never 0
    }
    for (std::size_t i = length; i < forme.Chiffres.size(); ++i) chiffres[i] = '\0';
    forme.NombreChiffres = static_cast<std::uint8_t>(length);
    forme.Exposant = static_cast<std::int16_t>(n);
    forme.Negatif = valeur.Negatif();
    return forme;
}

std::size_t NombreVersTexte(Extended valeur, char separateur, char* out) {
    char* p = out;
    if (!valeur.EstFini()) {
        // Never produced by the calculator, which raises before it would show one.
        const char* text = valeur.EstNan() ? "NAN" : (valeur.Negatif() ? "-INF" : "INF");
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return length;
    }
    const FormeDecimale forme = VersFormeDecimale(valeur);
    if (forme.NombreChiffres == 0) {
        *p++ = '0';
        return static_cast<std::size_t>(p - out);
    }
    if (forme.Negatif) *p++ = '-';
    const char* chiffres = forme.Chiffres.data();
    const int count = forme.NombreChiffres;
    const int exposant = forme.Exposant;

    if (exposant >= 1 && exposant <= 15) {
        for (int i = 0; i < exposant; ++i) *p++ = i < count ? chiffres[i] : '0';
        if (count > exposant) {
            *p++ = separateur;
            for (int i = exposant; i < count; ++i) *p++ = chiffres[i];
        }
    } else if (exposant >= -3 && exposant <= 0) {
        *p++ = '0';
        *p++ = separateur;
        for (int i = 0; i < -exposant; ++i) *p++ = '0';
        for (int i = 0; i < count; ++i) *p++ = chiffres[i];
    } else {
        *p++ = chiffres[0];
        if (count > 1) {
            *p++ = separateur;
            for (int i = 1; i < count; ++i) *p++ = chiffres[i];
        }
        *p++ = 'E';
        int e = exposant - 1;
        if (e < 0) {
            *p++ = '-';
            e = -e;
        }
        char buffer[8];
        int length = 0;
        do {
            buffer[length++] = static_cast<char>('0' + e % 10);
            e /= 10;
        } while (e != 0);
        while (length > 0) *p++ = buffer[--length];
    }
    return static_cast<std::size_t>(p - out);
}

std::string NombreVersTexte(Extended valeur, char separateur) {
    char buffer[kTailleTexteMax];
    return std::string(buffer, NombreVersTexte(valeur, separateur, buffer));
}

}  // namespace calc
