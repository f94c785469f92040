#include "number_text.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "exceptions.h"
#include "fpu.h"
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

Extended PuissanceDix(Extended x, int p) {
    if (p == 0) return x;
    if (p <= -5120) return 0.0L;
    if (p >= 5120) return x == 0 ? x : x * HUGE_VALL;  // beyond every table: overflow
    const unsigned n = p > 0 ? static_cast<unsigned>(p) : static_cast<unsigned>(-p);
    const unsigned k2 = (n / 32) % 16;
    const unsigned k3 = n / 512;
    if (p > 0) {
        x *= kPuissances1[n % 32];
        if (k2 != 0) x *= kPuissances2[k2 - 1];
        if (k3 != 0) x *= kPuissances3[k3 - 1];
    } else {
        x /= kPuissances1[n % 32];
        if (k2 != 0) x /= kPuissances2[k2 - 1];
        if (k3 != 0) x /= kPuissances3[k3 - 1];
    }
    return x;
}

namespace {

// Exact emulation of the x87's multiply and divide at 64-bit precision,
// round to nearest, ties to even, for results in the normal range. The x87
// itself is no slower at the arithmetic, but every inexact operation leaves
// a flag that the conversion must clear before it returns, and clearing a
// pending flag (fnclex) costs more than a whole conversion on some
// processors. Both conversions take this path whenever no step can leave
// the normal range, so they produce the same bits without touching the x87.
struct Etendu {
    std::uint64_t sig;  // the significand, leading bit set
    int exp;            // value = sig * 2^(exp - 63)
};

constexpr std::uint64_t kBitFort = std::uint64_t{1} << 63;

constexpr Etendu Decomposer(Extended x) {
    int exp = 63;
    while (x >= 0x1p+1000L) x *= 0x1p-1000L, exp += 1000;
    while (x < 0x1p-1000L) x *= 0x1p+1000L, exp -= 1000;
    while (x >= 0x1p+64L) x *= 0x1p-1L, ++exp;
    while (x < 0x1p+63L) x *= 0x1p+1L, --exp;
    return {static_cast<std::uint64_t>(x), exp};
}

template <std::size_t N>
constexpr std::array<Etendu, N> DecomposerTable(const Extended (&table)[N]) {
    std::array<Etendu, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = Decomposer(table[i]);
    return out;
}

constexpr auto kEtendus1 = DecomposerTable(kPuissances1);
constexpr auto kEtendus2 = DecomposerTable(kPuissances2);
constexpr auto kEtendus3 = DecomposerTable(kPuissances3);
static_assert(kEtendus1[1].sig == 0xA000000000000000 && kEtendus1[1].exp == 3);
static_assert(kEtendus1[27].exp == 89 && kEtendus3[8].exp == 15307);

inline Etendu ArrondirVersPair(std::uint64_t sig, std::uint64_t reste, std::uint64_t moitie, bool resteAuDessus, int exp) {
    // resteAuDessus: the discarded part is above one half; reste == moitie: exactly one half.
    if (resteAuDessus || (reste == moitie && (sig & 1))) {
        if (++sig == 0) return {kBitFort, exp + 1};
    }
    return {sig, exp};
}

inline Etendu Multiplier(Etendu x, Etendu y) {
    const unsigned __int128 produit = static_cast<unsigned __int128>(x.sig) * y.sig;
    auto haut = static_cast<std::uint64_t>(produit >> 64);
    auto bas = static_cast<std::uint64_t>(produit);
    int exp = x.exp + y.exp;
    if (haut & kBitFort) {
        ++exp;
    } else {
        haut = (haut << 1) | (bas >> 63);
        bas <<= 1;
    }
    return ArrondirVersPair(haut, bas, kBitFort, bas > kBitFort, exp);
}

inline Etendu Diviser(Etendu x, Etendu y) {
    // The numerator is placed so that the 128-by-64-bit quotient has exactly
    // 64 bits; the remainder then decides the rounding.
    std::uint64_t hautNum, basNum;
    int exp;
    if (x.sig >= y.sig) {
        hautNum = x.sig >> 1;
        basNum = x.sig << 63;
        exp = x.exp - y.exp;
    } else {
        hautNum = x.sig;
        basNum = 0;
        exp = x.exp - y.exp - 1;
    }
    std::uint64_t quotient, reste;
    __asm__("divq %4" : "=a"(quotient), "=d"(reste) : "a"(basNum), "d"(hautNum), "rm"(y.sig) : "cc");
    const std::uint64_t complement = y.sig - reste;  // reste > complement: above one half
    return ArrondirVersPair(quotient, reste, complement, reste > complement, exp);
}

// PuissanceDix step for step, for a normal x and a p whose every
// intermediate result stays in the normal range.
inline Etendu PuissanceDixExacte(Etendu x, int p) {
    if (p == 0) return x;
    const unsigned n = p > 0 ? static_cast<unsigned>(p) : static_cast<unsigned>(-p);
    const unsigned k2 = (n / 32) % 16;
    const unsigned k3 = n / 512;
    if (p > 0) {
        x = Multiplier(x, kEtendus1[n % 32]);
        if (k2 != 0) x = Multiplier(x, kEtendus2[k2 - 1]);
        if (k3 != 0) x = Multiplier(x, kEtendus3[k3 - 1]);
    } else {
        x = Diviser(x, kEtendus1[n % 32]);
        if (k2 != 0) x = Diviser(x, kEtendus2[k2 - 1]);
        if (k3 != 0) x = Diviser(x, kEtendus3[k3 - 1]);
    }
    return x;
}

inline Etendu DepuisEntier(std::uint64_t n) {  // n != 0
    const int decalage = __builtin_clzll(n);
    return {n << decalage, 63 - decalage};
}

// rint for a value below 2^64, ties to even.
inline std::uint64_t ArrondirEntier(Etendu x) {
    if (x.exp >= 63) return x.sig;
    if (x.exp < -1) return 0;  // below one half
    const int decalage = 63 - x.exp;  // 1..64
    const std::uint64_t entier = decalage == 64 ? 0 : x.sig >> decalage;
    const std::uint64_t fraction = x.sig << (64 - decalage);
    return ArrondirVersPair(entier, fraction, kBitFort, fraction > kBitFort, 0).sig;
}

constexpr int kExposantBiais = 16383;

inline Extended VersExtended(Etendu x, bool negatif) {
    Extended v = 0;
    const auto signeExposant = static_cast<std::uint16_t>((x.exp + kExposantBiais) | (negatif ? 0x8000 : 0));
    std::memcpy(&v, &x.sig, sizeof x.sig);
    std::memcpy(reinterpret_cast<char*>(&v) + sizeof x.sig, &signeExposant, sizeof signeExposant);
    return v;
}

// A normal value (leading significand bit set, exponent field neither 0
// nor all ones) as an Etendu, its magnitude only; false for anything else.
inline bool DepuisExtended(Extended v, Etendu& x) {
    std::uint64_t sig;
    std::uint16_t signeExposant;
    std::memcpy(&sig, &v, sizeof sig);
    std::memcpy(&signeExposant, reinterpret_cast<const char*>(&v) + sizeof sig, sizeof signeExposant);
    const int biaise = signeExposant & 0x7FFF;
    if (biaise == 0 || biaise == 0x7FFF || !(sig & kBitFort)) return false;
    x = {sig, biaise - kExposantBiais};
    return true;
}

// Leaves the x87 exception flags clear as the conversions promise, paying
// for fnclex only when a flag is actually pending.
class DrapeauxEffacesEnSortie {
public:
    DrapeauxEffacesEnSortie() = default;
    DrapeauxEffacesEnSortie(const DrapeauxEffacesEnSortie&) = delete;
    DrapeauxEffacesEnSortie& operator=(const DrapeauxEffacesEnSortie&) = delete;
    ~DrapeauxEffacesEnSortie() { EffacerDrapeauxEnAttente(); }
};

// With m below 2^64 and |p| up to this, m * 10^p and every step towards it
// stay between 10^-4900 and 2^64 * 10^4900: inside the normal range.
constexpr int kPuissanceSansDebordement = 4900;

}  // namespace

namespace {

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The mantissa's digits, m = m * 10 + digit with a rounding at each step.
// Up to the first digit that would carry it past 2^64 the accumulation is an
// exact integer (every such value is representable with 64 bits of
// significand), so it runs in integer arithmetic and is handed over exactly.
// From there on the x87 computes, so the conversion's settings are put in
// place first.
class Accumulator {
public:
    explicit Accumulator(std::optional<ConversionFpuScope>& fpu) : fpu_(fpu) {}

    void Push(unsigned digit) {
        if (exact_) {
            if (value_ < kMaxSansRetenue || (value_ == kMaxSansRetenue && digit <= UINT64_MAX % 10)) {
                value_ = value_ * 10 + digit;
                return;
            }
            exact_ = false;
            if (!fpu_) fpu_.emplace();
            m_ = static_cast<Extended>(value_);
        }
        m_ = m_ * 10;
        m_ = m_ + static_cast<Extended>(digit);
    }
    Extended Value() const { return exact_ ? static_cast<Extended>(value_) : m_; }
    bool Exact() const { return exact_; }
    std::uint64_t ExactValue() const { return value_; }

private:
    static constexpr std::uint64_t kMaxSansRetenue = UINT64_MAX / 10;
    std::optional<ConversionFpuScope>& fpu_;
    std::uint64_t value_ = 0;
    Extended m_ = 0;
    bool exact_ = true;
};

}  // namespace

Extended TexteVersNombre(std::string_view texte, char separateur) {
    DrapeauxEffacesEnSortie drapeaux;
    std::optional<ConversionFpuScope> fpu;  // engaged once the x87 is needed
    const char* s = texte.data();
    const char* const end = s + texte.size();
    auto fail = [&]() { return ConversionError(std::string(texte)); };

    while (s < end && *s == ' ') ++s;

    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
    }

    Accumulator m(fpu);
    bool mantissa = false;
    while (s < end && IsDigit(*s)) {
        m.Push(static_cast<unsigned>(*s - '0'));
        ++s;
        mantissa = true;
    }
    std::int64_t fractionDigits = 0;
    if (s < end && *s == separateur) {
        ++s;
        mantissa = true;
        while (s < end && IsDigit(*s)) {
            m.Push(static_cast<unsigned>(*s - '0'));
            ++s;
            ++fractionDigits;
        }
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

    std::int64_t p = exponent - fractionDigits;
    if (m.Exact()) {
        // m * 0 and m / 10^k are +0 whatever p, and the sign comes after.
        if (m.ExactValue() == 0) return negative ? -0.0L : 0.0L;
        if (p >= -kPuissanceSansDebordement && p <= kPuissanceSansDebordement) {
            const Etendu v = PuissanceDixExacte(DepuisEntier(m.ExactValue()), static_cast<int>(p));
            return VersExtended(v, negative);
        }
    }

    if (!fpu) fpu.emplace();
    const Extended mantissaValue = m.Value();
    if (p < -5120) p = -5120;
    Extended v = PuissanceDix(mantissaValue, static_cast<int>(p));
    if (std::isinf(mantissaValue) || !std::isfinite(v)) throw fail();
    if (negative) v = -v;
    return v;
}

namespace {

constexpr std::uint64_t kDixPuissance15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kDixPuissance17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kDixPuissance18 = 1'000'000'000'000'000'000ULL;

// s = PuissanceDix(a, 18 - N) rounded to an integer, brought below 10^18.
inline Extended Mise18Chiffres(Extended a, int& n) {
    Extended s = std::rint(PuissanceDix(a, 18 - n));
    if (s >= static_cast<Extended>(kDixPuissance18)) {
        s = std::rint(s / 10);
        ++n;
    }
    return s;
}

// The same for a normal a: from 10^-4951 to 10^4932 every step of the
// scaling stays in the normal range, and s is below 10^19 < 2^64.
inline std::uint64_t Mise18ChiffresExacte(Etendu a, int& n) {
    std::uint64_t s = ArrondirEntier(PuissanceDixExacte(a, 18 - n));
    if (s >= kDixPuissance18) {
        s = ArrondirEntier(Diviser(DepuisEntier(s), kEtendus1[1]));
        ++n;
    }
    return s;
}

// The 18 digits of the decimal form and the first estimate of N corrected;
// false when valeur is not a normal value (zero, subnormal, not finite, or
// an encoding the x87 would refuse), which the caller hands to the x87.
bool Chiffres18Exacts(Extended valeur, std::uint64_t& digits, int& n) {
    Etendu a;
    if (!DepuisExtended(valeur, a)) return false;
    n = ((a.exp * 19728) >> 16) + 1;  // arithmetic shift: floor for negatives too
    digits = Mise18ChiffresExacte(a, n);
    if (digits < kDixPuissance17) {
        --n;
        digits = Mise18ChiffresExacte(a, n);
    }
    return true;
}

std::uint64_t Chiffres18X87(Extended valeur, int& n) {
    ConversionFpuScope fpu;
    const Extended a = std::fabs(valeur);
    const int e2 = std::ilogb(a);
    n = ((e2 * 19728) >> 16) + 1;

    Extended s = Mise18Chiffres(a, n);
    if (s < static_cast<Extended>(kDixPuissance17)) {
        --n;
        s = Mise18Chiffres(a, n);
    }
    return static_cast<std::uint64_t>(s);
}

}  // namespace

FormeDecimale VersFormeDecimale(Extended valeur) {
    FormeDecimale forme;
    if (valeur == 0 || !std::isfinite(valeur)) return forme;
    DrapeauxEffacesEnSortie drapeaux;

    int n = 0;
    std::uint64_t digits = 0;
    if (!Chiffres18Exacts(valeur, digits, n)) digits = Chiffres18X87(valeur, n);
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
    while (first15 != 0 && first15 % 10 == 0) first15 /= 10;

    char buffer[20];
    int length = 0;
    for (std::uint64_t q = first15; q != 0; q /= 10) buffer[length++] = static_cast<char>('0' + q % 10);
    for (int i = 0; i < length; ++i) forme.Chiffres[static_cast<std::size_t>(i)] = buffer[length - 1 - i];
    forme.NombreChiffres = static_cast<std::uint8_t>(length);
    forme.Exposant = static_cast<std::int16_t>(n);
    forme.Negatif = std::signbit(valeur);
    return forme;
}

std::size_t NombreVersTexte(Extended valeur, char separateur, char* out) {
    char* p = out;
    if (!std::isfinite(valeur)) {
        // Never produced by the calculator, which raises before it would show one.
        const char* text = std::isnan(valeur) ? "NAN" : (valeur < 0 ? "-INF" : "INF");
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
