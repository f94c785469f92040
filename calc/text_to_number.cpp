#include "text_to_number.h"

#include <cstdint>
#include <string>
#include <utility>

#include "exceptions.h"
#include "powers_of_ten.h"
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

// The faults that make a text no number: its value left the extended range.
constexpr Fautes kFautesFatales = kFauteDepassement | kFauteInvalide;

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
    const Resultat v = PuissanceDixAvecFautes(m.Value(), static_cast<int>(p));
    if (v.fautes & kFautesFatales) throw fail();
    return negative ? -v.valeur : v.valeur;
}

}  // namespace calc
