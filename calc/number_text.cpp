#include "number_text.h"

#include <array>
#include <cstring>
#include <utility>

#include "exceptions.h"
#include "powers_of_ten_tables.h"

namespace calc {

EConvertError ConversionError(const std::string& text) {
    std::string message;
    message.reserve(text.size() + 60);
    message += '\'';
    message += text;
    message += "' n'est pas une valeur en virgule flottante correcte";
    return EConvertError(std::move(message));
}

namespace {

// The tables as divisors, their reciprocals worked out once.
template <std::size_t N>
constexpr std::array<DiviseurFixe, N> Diviseurs(const Extended (&table)[N]) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<DiviseurFixe, N>{DiviseurFixe(table[I])...};
    }(std::make_index_sequence<N>());
}

constexpr auto kDiviseurs1 = Diviseurs(kPuissances1);
constexpr auto kDiviseurs2 = Diviseurs(kPuissances2);
constexpr auto kDiviseurs3 = Diviseurs(kPuissances3);

// PuissanceDix with the faults of its steps.
inline Resultat Echelonner(Extended x, int p) {
    if (p == 0) return {x, 0};
    if (p <= -5120) return {Extended(), 0};
    if (p >= 5120) {
        // Beyond every table: overflow.
        if (x.EstNul() || !x.EstFini()) return {x, 0};
        return {Extended::Champs(x.Negatif(), Extended::kExposantMax, Extended::kBitEntier),
                static_cast<Fautes>(kFauteDepassement | kFauteInexact)};
    }
    Fautes fautes = 0;
    auto etape = [&](Resultat r) {
        x = r.valeur;
        fautes |= r.fautes;
    };
    const unsigned n = p > 0 ? static_cast<unsigned>(p) : static_cast<unsigned>(-p);
    const unsigned k2 = (n / 32) % 16;
    const unsigned k3 = n / 512;
    if (p > 0) {
        etape(Multiplier(x, kPuissances1[n % 32]));
        if (k2 != 0) etape(Multiplier(x, kPuissances2[k2 - 1]));
        if (k3 != 0) etape(Multiplier(x, kPuissances3[k3 - 1]));
    } else {
        etape(Diviser(x, kDiviseurs1[n % 32]));
        if (k2 != 0) etape(Diviser(x, kDiviseurs2[k2 - 1]));
        if (k3 != 0) etape(Diviser(x, kDiviseurs3[k3 - 1]));
    }
    return {x, fautes};
}

// The faults that make a text no number: its value left the extended range.
constexpr Fautes kFautesFatales = kFauteDepassement | kFauteInvalide;

}  // namespace

Extended PuissanceDix(Extended x, int p) { return Echelonner(x, p).valeur; }

namespace {

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The mantissa's digits, m = m * 10 + digit with a rounding at each step.
// Up to the first digit that would carry it past 2^64 the accumulation is an
// exact integer (every such value is representable with 64 bits of
// significand), so it runs in integer arithmetic and is handed over exactly.
class Accumulator {
public:
    void Push(unsigned digit) {
        if (exact_) {
            if (value_ < kMaxSansRetenue || (value_ == kMaxSansRetenue && digit <= UINT64_MAX % 10)) {
                value_ = value_ * 10 + digit;
                return;
            }
            exact_ = false;
            m_ = Extended::DepuisNaturel(value_);
        }
        // Once past the extended range the text can only fail: the rest of
        // its digits need reading, not computing.
        if (fautes_ & kFautesFatales) return;
        const Resultat produit = Multiplier(m_, kPuissances1[1]);
        const Resultat somme = Additionner(produit.valeur, Extended::DepuisNaturel(digit));
        m_ = somme.valeur;
        fautes_ |= produit.fautes | somme.fautes;
    }
    // Pushes the digits from s on; returns where they end and counts them.
    const char* PushDigits(const char* s, const char* end, std::int64_t& count) {
        const char* const debut = s;
        if (exact_) {
            // The common case: the exact accumulation, one test a digit.
            while (s < end && IsDigit(*s) && value_ < kMaxSansRetenue) {
                value_ = value_ * 10 + static_cast<unsigned>(*s - '0');
                ++s;
            }
        }
        for (; s < end && IsDigit(*s); ++s) Push(static_cast<unsigned>(*s - '0'));
        count += s - debut;
        return s;
    }
    Extended Value() const { return exact_ ? Extended::DepuisNaturel(value_) : m_; }
    bool IsZero() const { return exact_ && value_ == 0; }
    Fautes Faults() const { return fautes_; }

private:
    static constexpr std::uint64_t kMaxSansRetenue = UINT64_MAX / 10;
    std::uint64_t value_ = 0;
    Extended m_;
    Fautes fautes_ = 0;
    bool exact_ = true;
};

}  // namespace

Extended TexteVersNombre(std::string_view texte, char separateur) {
    const char* s = texte.data();
    const char* const end = s + texte.size();
    auto fail = [&]() { return ConversionError(std::string(texte)); };

    while (s < end && *s == ' ') ++s;

    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
    }

    Accumulator m;
    std::int64_t integerDigits = 0;
    s = m.PushDigits(s, end, integerDigits);
    bool mantissa = integerDigits != 0;
    std::int64_t fractionDigits = 0;
    if (s < end && *s == separateur) {
        ++s;
        mantissa = true;
        s = m.PushDigits(s, end, fractionDigits);
    }
    if (!mantissa) throw fail();

    int exponent = 0;
    if (s < end && (*s == 'E' || *s == 'e')) {
        ++s;
        bool exponentNegative = false;
        if (s < end && (*s == '+' || *s == '-')) {
            exponentNegative = *s == '-';
            ++s;
        }
        // Digits are read while the value so far is below 500: an exponent of
        // 5000 or more leaves a digit unread, which then fails the end test.
        while (s < end && IsDigit(*s) && exponent < 500) {
            exponent = exponent * 10 + (*s - '0');
            ++s;
        }
        if (exponentNegative) exponent = -exponent;
    }

    while (s < end && *s == ' ') ++s;
    if (s != end) throw fail();

    // m * 0 and m / 10^k are +0 whatever p, and the sign comes after.
    if (m.IsZero()) return negative ? -Extended() : Extended();
    if (m.Faults() & kFautesFatales) throw fail();
    std::int64_t p = exponent - fractionDigits;
    if (p < -5120) p = -5120;
    const Resultat v = Echelonner(m.Value(), static_cast<int>(p));
    if (v.fautes & kFautesFatales) throw fail();
    return negative ? -v.valeur : v.valeur;
}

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
        s = ArrondirEntier(Diviser(s, kDiviseurs1[1]).valeur).valeur;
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
