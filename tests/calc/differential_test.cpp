// The engine's conversions and "=" against the MPFR model on random inputs
// with a fixed seed. A short run is always on; configure with
// -DCALC_LONG_TESTS=ON for the long sweep.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "calculatrice.h"
#include "display_text.h"
#include "exceptions.h"
#include "mpfr_model.h"
#include "number_to_text.h"
#include "powers_of_ten.h"
#include "test_support.h"
#include "text_to_number.h"

namespace {

#ifdef CALC_LONG_TESTS
constexpr long kScale = 40;
#else
constexpr long kScale = 1;
#endif

using Rng = std::mt19937_64;
using support::Hex;

// A fixed seed per sweep; CALC_DIFFERENTIAL_SEED=n explores other inputs.
std::uint64_t Seed(std::uint64_t fixed) {
    const char* chosen = std::getenv("CALC_DIFFERENTIAL_SEED");
    return chosen ? fixed ^ std::strtoull(chosen, nullptr, 10) : fixed;
}

std::uint64_t Below(Rng& rng, std::uint64_t n) { return rng() % n; }
bool OneIn(Rng& rng, std::uint64_t n) { return rng() % n == 0; }

// Reports the first few disagreements in full and counts the rest.
class Disagreements {
public:
    explicit Disagreements(const char* what) : what_(what) {}
    ~Disagreements() { EXPECT_EQ(count_, 0) << what_ << ": disagreements with the model"; }
    void Add(const std::string& detail) {
        if (++count_ <= 10) ADD_FAILURE() << detail;
    }

private:
    const char* what_;
    long count_ = 0;
};

std::string Digits(Rng& rng, std::uint64_t count) {
    std::string s;
    const int style = static_cast<int>(Below(rng, 8));  // now and then runs of 9s or 0s
    for (std::uint64_t i = 0; i < count; ++i) {
        if (style == 0) s += '9';
        else if (style == 1 && i > 0) s += OneIn(rng, 6) ? static_cast<char>('0' + Below(rng, 10)) : '0';
        else s += static_cast<char>('0' + Below(rng, 10));
    }
    return s;
}

std::string RandomText(Rng& rng, char decimalSeparator) {
    std::string t;
    if (OneIn(rng, 10)) t.append(Below(rng, 3), ' ');
    if (OneIn(rng, 4)) t += OneIn(rng, 2) ? '-' : '+';
    std::uint64_t intDigits = OneIn(rng, 5) ? 0 : Below(rng, 24);
    if (OneIn(rng, 300)) intDigits = 30 + Below(rng, 400);
    if (OneIn(rng, 6)) t += std::string(Below(rng, 4), '0');
    t += Digits(rng, intDigits);
    if (OneIn(rng, 2)) t += decimalSeparator + Digits(rng, Below(rng, 24));
    if (OneIn(rng, 2)) {
        t += OneIn(rng, 2) ? 'E' : 'e';
        if (!OneIn(rng, 3)) t += OneIn(rng, 2) ? '-' : '+';
        if (OneIn(rng, 5)) t += std::string(Below(rng, 4), '0');
        switch (Below(rng, 5)) {
            case 0: t += std::to_string(Below(rng, 40)); break;
            case 1: t += std::to_string(Below(rng, 700)); break;
            case 2: t += std::to_string(4900 + Below(rng, 120)); break;
            case 3: t += std::to_string(Below(rng, 5100)); break;
            default: break;  // no exponent digits
        }
    }
    if (OneIn(rng, 10)) t.append(Below(rng, 3), ' ');
    if (OneIn(rng, 15)) {
        static const char kStray[] = " ,.+-eE9x\t";
        t.insert(Below(rng, t.size() + 1), 1, kStray[Below(rng, sizeof kStray - 1)]);
    }
    return t;
}

// Returns whether the text is a number.
bool CompareReading(const std::string& text, char decimalSeparator, Disagreements& disagreements) {
    const std::optional<calc::Extended> expected = model::TexteVersNombre(text, decimalSeparator);
    std::optional<calc::Extended> actual;
    std::string message;
    try {
        actual = calc::TexteVersNombre(text, decimalSeparator);
    } catch (const calc::EConvertError& e) {
        message = e.Message();
    }
    const std::string shown = "\"" + text.substr(0, 80) + "\" separator " + decimalSeparator + ": engine ";
    if (expected.has_value() != actual.has_value()) {
        disagreements.Add(shown + (actual ? Hex(*actual) : "fails") + ", model " + (expected ? Hex(*expected) : "fails"));
    } else if (actual && !support::SameBits(*actual, *expected)) {
        disagreements.Add(shown + Hex(*actual) + ", model " + Hex(*expected));
    } else if (!actual && message != support::ConversionMessage(text)) {
        disagreements.Add(shown + "message " + message);
    }
    return expected.has_value();
}

TEST(Differential, TexteVersNombreOnRandomTexts) {
    Rng rng(Seed(20240611));
    Disagreements disagreements("TexteVersNombre");
    long accepted = 0;
    const long count = 300000 * kScale;
    for (long i = 0; i < count; ++i) {
        const char decimalSeparator = OneIn(rng, 2) ? ',' : '.';
        const std::string text = RandomText(rng, decimalSeparator);
        accepted += CompareReading(text, decimalSeparator, disagreements);
    }
    // Both outcomes must be well represented for the sweep to mean anything.
    EXPECT_GT(accepted, count / 4);
    EXPECT_LT(accepted, count - count / 10);
}

calc::Extended FromBits(std::uint64_t significand, unsigned exponentAndSign) {
    return calc::Extended::FromFields((exponentAndSign & 0x8000) != 0, static_cast<std::uint16_t>(exponentAndSign & 0x7FFF),
                                  significand);
}

// The neighbours of a finite, nonnegative extended value: the next encoding
// up, and down (zero stays zero), across the denormal boundary too.
calc::Extended NextUp(calc::Extended x) {
    std::uint16_t field = x.Exponent();
    std::uint64_t sig = x.Significand() + 1;
    if (sig == 0) {
        sig = 1ULL << 63;
        ++field;
    } else if (field == 0 && (sig >> 63) != 0) {
        field = 1;  // the largest denormal's successor is the smallest normal
    }
    return calc::Extended::FromFields(false, field, sig);
}

calc::Extended NextDown(calc::Extended x) {
    std::uint16_t field = x.Exponent();
    std::uint64_t sig = x.Significand();
    if (sig == 0) return x;
    if (field >= 1 && sig == 1ULL << 63) {
        --field;
        sig = field == 0 ? (1ULL << 63) - 1 : ~0ULL;
    } else {
        --sig;
    }
    return calc::Extended::FromFields(false, field, sig);
}

// Any finite extended value: normal or subnormal, either sign.
calc::Extended RandomExtended(Rng& rng) {
    // One in twenty is subnormal: the exponent estimate must use the true
    // binary exponent there, not the field.
    const auto exponent = OneIn(rng, 20) ? 0u : static_cast<unsigned>(Below(rng, 32767));
    std::uint64_t significand = rng();
    if (exponent == 0) significand &= ~(1ULL << 63);
    else significand |= 1ULL << 63;
    if (OneIn(rng, 4)) significand &= ~((1ULL << Below(rng, 63)) - 1);  // short significands too
    return FromBits(significand, exponent | (OneIn(rng, 2) ? 0x8000u : 0u));
}

void CompareWriting(calc::Extended v, char decimalSeparator, Disagreements& disagreements) {
    const std::string expected = model::NombreVersTexte(v, decimalSeparator);
    const std::string actual = calc::NombreVersTexte(v, decimalSeparator);
    const model::DecimalForm f = model::ToDecimalForm(v);
    const calc::DecimalForm g = calc::ToDecimalForm(v);
    if (actual != expected || g.DigitsText() != f.digitChars || g.Exponent != f.exponent || g.Negative != f.negative)
        disagreements.Add(Hex(v) + ": engine \"" + actual + "\" (exponent " + std::to_string(g.Exponent) +
                          "), model \"" + expected + "\" (exponent " + std::to_string(f.exponent) + ")");
}

TEST(Differential, NombreVersTexteAcrossTheWholeRange) {
    Rng rng(Seed(777));
    Disagreements disagreements("NombreVersTexte");
    model::ModelCounters() = {};
    for (long i = 0; i < 300000 * kScale; ++i) CompareWriting(RandomExtended(rng), OneIn(rng, 2) ? ',' : '.', disagreements);
    // The estimate of the exponent is one too high only below about 1e-204.
    EXPECT_GT(model::ModelCounters().estimateTooHigh, 0);
    EXPECT_GT(model::ModelCounters().divisionByTen, 0);
}

// Powers of ten and their neighbours, where the exponent estimate and the
// rounding to 18 digits change their minds; and values whose 16th digit is a
// 5 or 4 followed by anything, where the rounding to 15 digits is decided.
TEST(Differential, NombreVersTexteAtDecisionPoints) {
    Disagreements disagreements("NombreVersTexte at decision points");
    model::ModelCounters() = {};
    for (int k = -4951; k <= 4932; ++k) {
        const calc::Extended p = model::Nearest(("1e" + std::to_string(k)).c_str());
        calc::Extended below = p, above = p;
        for (int step = 0; step < 3; ++step) {
            CompareWriting(below, ',', disagreements);
            CompareWriting(above, ',', disagreements);
            below = NextDown(below);
            above = NextUp(above);
        }
    }
    Rng rng(Seed(4242));
    for (long i = 0; i < 200000 * kScale; ++i) {
        std::string text = std::to_string(1 + Below(rng, 9)) + "." + Digits(rng, 14);
        text += OneIn(rng, 2) ? '5' : '4';
        text += Digits(rng, Below(rng, 6));
        text += "e" + std::to_string(static_cast<long>(Below(rng, 9860)) - 4940);
        CompareWriting(model::Nearest(text.c_str()), '.', disagreements);
    }
    EXPECT_GT(model::ModelCounters().carriedOut, 0);
}

// Mantissas around 2^64, where exact integer accumulation must hand over to
// rounded steps, combined with exponents around the edges of the range.
TEST(Differential, TexteVersNombreAtTheEdges) {
    Disagreements disagreements("TexteVersNombre at the edges");
    const char* const prefixes[] = {"1844674407370955161", "184467440737095516", "999999999999999999",
                                    "1000000000000000000", "0000000000000000000000001"};
    const char* const suffixes[] = {"", "5", "99", ",5", ",00000000000000000001", "E-30", "E4900", "E4901",
                                    "E4913", "E-4900", "E-4901", "E-4950", "E-4970", ",E4932"};
    for (const char* prefix : prefixes)
        for (char last = '0'; last <= '9'; ++last)
            for (const char* suffix : suffixes)
                for (const char* sign : {"", "-"}) CompareReading(sign + (prefix + (last + std::string(suffix))), ',', disagreements);
}

double RandomDouble(Rng& rng) {
    if (OneIn(rng, 2)) {
        std::uint64_t bits = rng() & ~(0x7FFULL << 52);
        bits |= Below(rng, 2047) << 52;  // any finite exponent, subnormals included
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // Short decimals, as typed on the keypad.
    std::string text = OneIn(rng, 4) ? "-" : "";
    text += std::to_string(Below(rng, 1000000000) >> Below(rng, 30));
    text += "e" + std::to_string(static_cast<int>(Below(rng, 40)) - 20);
    return std::strtod(text.c_str(), nullptr);
}

TEST(Differential, EqualsOnRandomOperands) {
    Rng rng(Seed(31337));
    Disagreements disagreements("\"=\"");
    long overflows = 0;
    for (long i = 0; i < 200000 * kScale; ++i) {
        const double a = RandomDouble(rng), b = RandomDouble(rng);
        const char op = "+-x/"[Below(rng, 4)];
        if (op == '/' && b == 0) continue;
        const char decimalSeparator = OneIn(rng, 2) ? ',' : '.';

        calc::MemoryDisplay display;
        calc::Calculatrice engine(decimalSeparator);
        const auto connection = engine.Connect(display);
        display.Write("1");  // anything but "0", so the division guard stays out
        engine.Nombre1 = a;
        engine.Nombre2 = b;
        engine.Operateur = std::string(1, op);
        bool overflow = false;
        try {
            engine.Press(calc::Key::Resultat);
        } catch (const calc::EOverflow&) {
            overflow = true;
        }

        const calc::Extended result = model::Operation(a, op, b);
        const std::string text = model::NombreVersTexte(result, decimalSeparator);
        const std::optional<double> stored = model::ToDouble(result);
        overflows += !stored.has_value();
        const double nombre1 = stored.value_or(a);
        if (display.Read() != text || overflow != !stored.has_value() || !support::SameBits(engine.Nombre1, nombre1) ||
            engine.ResultatAffiche != 1)
            disagreements.Add(Hex(a) + " " + op + " " + Hex(b) + ": engine \"" + display.Read() + "\" " +
                              Hex(engine.Nombre1) + (overflow ? " EOverflow" : "") + ", model \"" + text + "\" " +
                              Hex(nombre1) + (stored ? "" : " EOverflow"));
    }
    EXPECT_GT(overflows, 0);
}

// The model's own footing: its steps give the values that are known exactly.
TEST(Differential, ModelAgreesWithKnownValues) {
    using support::X;
    EXPECT_EQ(Hex(*model::TexteVersNombre("0,1", ',')), "0xc.ccccccccccccccdp-7");
    EXPECT_EQ(Hex(*model::TexteVersNombre("123456789012345678", ',')),
              Hex(calc::Extended::FromUnsigned(123456789012345678)));
    EXPECT_FALSE(model::TexteVersNombre("1E5000", ',').has_value());
    EXPECT_FALSE(model::TexteVersNombre("1,2E4932", ',').has_value());
    EXPECT_TRUE(model::TexteVersNombre("-1E-4999", ',')->Negative());
    // 10^12 exact, then 10^288 rounded to nearest, then the product rounded.
    EXPECT_EQ(Hex(model::TimesPowerOfTen(calc::Extended(1.0), 300)), "0xb.f21e44003acdd2cp+993");
    EXPECT_EQ(Hex(model::Operation(1.0, '/', 3.0)), "0xa.aaaaaaaaaaaaaabp-5");
    EXPECT_EQ(model::NombreVersTexte(X("0xa.aaaaaaaaaaaaaabp-4"), ','), "0,666666666666667");
    EXPECT_EQ(model::NombreVersTexte(calc::Extended::FromFields(false, 0, 1), ','), "3,64519953188247E-4951");
    EXPECT_EQ(model::NombreVersTexte(calc::Extended(999999999999999.5), ','), "1E15");
    EXPECT_EQ(*model::ToDouble(X("0x1p-1075")), 0.0);
    EXPECT_EQ(*model::ToDouble(X("0x1.8p-1075")), 0x1p-1074);
    EXPECT_FALSE(model::ToDouble(X("0x1.fffffffffffff8p+1023")).has_value());
    EXPECT_EQ(*model::ToDouble(X("0x1.fffffffffffff7fep+1023")), DBL_MAX);
}

}  // namespace
