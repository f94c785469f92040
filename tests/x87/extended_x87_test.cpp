// The extended type against the x87 on the same operands: every operation,
// bit for bit, and the faults raised. Random bit patterns and the edge
// classes of operands.h. CALC_X87_SEED varies the operands (a fixed seed
// otherwise, so a failure reproduces); CALC_X87_SCALE multiplies the number
// of cases (CALC_X87_SCALE=10 for a long run).
//
// Where the type deliberately differs from the x87, the case is left out
// here with its reason; docs/extended-type.md lists them too:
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
using calc::Faults;
using calc::Result;
using x87::FromFields;

std::uint64_t Seed() {
    const char* text = std::getenv("CALC_X87_SEED");
    return text ? std::strtoull(text, nullptr, 0) : 0x8087'2026;
}

long Count(long byDefault) {
    const char* text = std::getenv("CALC_X87_SCALE");
    const long factor = text ? std::strtol(text, nullptr, 10) : 1;
    return byDefault * (factor > 0 ? factor : 1);
}

std::string Hex(Faults f) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(f));
    return text;
}

std::string Value(Extended x) {
    return FromFields(x) + " (" + calc::WriteHex(x) + ")";
}

// Counts the differences and keeps the first few, written in hex.
class Differences {
public:
    void Record(const std::string& what) {
        if (firstOnes_.size() < 20) firstOnes_.push_back(what);
        ++count_;
    }
    long Count() const { return count_; }
    std::string List() const {
        std::string s;
        for (const auto& p : firstOnes_) s += p + "\n";
        return s;
    }

private:
    long count_ = 0;
    std::vector<std::string> firstOnes_;
};

void Compare(Differences& differences, const char* op, Extended a, Extended b, const Result& type, const x87::Output& witness) {
    if (type.value.SameBits(witness.value) && type.faults == witness.faults) return;
    differences.Record(std::string(op) + " a=" + Value(a) + " b=" + Value(b) + ": type " + Value(type.value) + " faults " +
                 Hex(type.faults) + ", x87 " + Value(witness.value) + " faults " + Hex(witness.faults));
}

#define EXPECT_NO_DIFFERENCE(differences, cases)                                                              \
    do {                                                                                                \
        std::printf("[ x87      ] %ld cases, seed 0x%llx\n", static_cast<long>(cases),                     \
                    static_cast<unsigned long long>(Seed()));                                         \
        EXPECT_EQ((differences).Count(), 0) << "differences from the x87 (first ones):\n" << (differences).List(); \
    } while (false)

TEST(X87Witness, AddSubtractMultiplyDivide) {
    x87test::Operands operands(Seed());
    Differences differences;
    const long pairs = Count(4'000'000);
    for (long i = 0; i < pairs; ++i) {
        const auto [a, b] = operands.Pair();
        Compare(differences, "+", a, b, calc::Add(a, b), x87::Binary(x87::Operation::Plus, a, b));
        Compare(differences, "-", a, b, calc::Subtract(a, b), x87::Binary(x87::Operation::Minus, a, b));
        Compare(differences, "x", a, b, calc::Multiply(a, b), x87::Binary(x87::Operation::Times, a, b));
        Compare(differences, "/", a, b, calc::Divide(a, b), x87::Binary(x87::Operation::Div, a, b));
    }
    EXPECT_NO_DIFFERENCE(differences, 4 * pairs);
}

TEST(X87Witness, DivisionByAFixedDivisorLikeFdiv) {
    // The conversions divide by their power tables through precomputed
    // reciprocals: any divisor must give the x87's quotient and faults.
    x87test::Operands operands(Seed() + 7);
    Differences differences;
    const long pairs = Count(1'000'000);
    for (long i = 0; i < pairs; ++i) {
        const auto [a, b] = operands.Pair();
        const calc::FixedDivisor divisor(b);
        Compare(differences, "/ (fixed divisor)", a, b, Divide(a, divisor), x87::Binary(x87::Operation::Div, a, b));
    }
    EXPECT_NO_DIFFERENCE(differences, pairs);
}

TEST(X87Witness, OperatorsGiveTheValuesOfTheOperations) {
    // The operators drop the faults and nothing else.
    x87test::Operands operands(Seed() + 1);
    Differences differences;
    const long pairs = Count(200'000);
    for (long i = 0; i < pairs; ++i) {
        const auto [a, b] = operands.Pair();
        const Extended values[] = {a + b, a - b, a * b, a / b};
        const x87::Operation ops[] = {x87::Operation::Plus, x87::Operation::Minus, x87::Operation::Times,
                                      x87::Operation::Div};
        for (int k = 0; k < 4; ++k) {
            const x87::Output witness = x87::Binary(ops[k], a, b);
            if (!values[k].SameBits(witness.value))
                differences.Record("operator " + std::string(1, "+-x/"[k]) + " a=" + Value(a) + " b=" + Value(b) + ": " +
                             Value(values[k]) + ", x87 " + Value(witness.value));
        }
        Extended c = a;
        c += b;
        c -= b;
        c *= b;
        c /= b;
        Extended d = x87::Binary(x87::Operation::Plus, a, b).value;
        d = x87::Binary(x87::Operation::Minus, d, b).value;
        d = x87::Binary(x87::Operation::Times, d, b).value;
        d = x87::Binary(x87::Operation::Div, d, b).value;
        if (!c.SameBits(d)) differences.Record("a += b -= b *= b /= b, a=" + Value(a) + " b=" + Value(b));
    }
    EXPECT_NO_DIFFERENCE(differences, 5 * pairs);
}

TEST(X87Witness, RoundToIntegerLikeFrndint) {
    x87test::Operands operands(Seed() + 2);
    Differences differences;
    const long cases = Count(1'000'000);
    for (long i = 0; i < cases; ++i) {
        const Extended x = operands.NearInteger();
        Compare(differences, "frndint", x, Extended(), calc::RoundToInteger(x), x87::RoundToInteger(x));
    }
    EXPECT_NO_DIFFERENCE(differences, cases);
}

TEST(X87Witness, NarrowToDoubleLikeFstpM64) {
    x87test::Operands operands(Seed() + 3);
    Differences differences;
    const long cases = Count(2'000'000);
    for (long i = 0; i < cases; ++i) {
        const Extended x = operands.NearDouble();
        Faults faults = 0xFF;
        const double d = calc::ToDouble(x, &faults);
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        const x87::DoubleOutput witness = x87::ToDouble(x);
        // Without the fault pointer, the same value.
        const double withoutFaults = calc::ToDouble(x);
        std::uint64_t bits2;
        std::memcpy(&bits2, &withoutFaults, sizeof bits2);
        if (bits != witness.bits || faults != witness.faults || bits2 != bits) {
            char text[96];
            std::snprintf(text, sizeof text, ": type 0x%016llx faults %s, x87 0x%016llx faults %s",
                          static_cast<unsigned long long>(bits), Hex(faults).c_str(),
                          static_cast<unsigned long long>(witness.bits), Hex(witness.faults).c_str());
            differences.Record("fstp m64 " + Value(x) + text);
        }
    }
    EXPECT_NO_DIFFERENCE(differences, cases);
}

TEST(X87Witness, ConstructionFromDoubleAndIntegerLikeFldAndFild) {
    x87test::Operands operands(Seed() + 4);
    Differences differences;
    const long cases = Count(1'000'000);
    for (long i = 0; i < cases; ++i) {
        std::uint64_t bits = operands.Bits();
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
        const x87::Output witness = x87::FromDouble(bits);
        const bool signaling = (bits & 0x7FF0000000000000) == 0x7FF0000000000000 && (bits & 0x000FFFFFFFFFFFFF) != 0 &&
                               (bits & 0x0008000000000000) == 0;
        // The constructor reports no fault: the x87 raises invalid on a
        // signalling NaN only (the denormal flag is not compared).
        const Faults expected = signaling ? calc::kFaultInvalid : 0;
        if (!type.SameBits(witness.value) || witness.faults != expected || !Extended::FromDouble(d).SameBits(type)) {
            char text[40];
            std::snprintf(text, sizeof text, "fld m64 0x%016llx", static_cast<unsigned long long>(bits));
            differences.Record(text + std::string(": type ") + Value(type) + ", x87 " + Value(witness.value) + " faults " +
                         Hex(witness.faults));
        }

        const std::int64_t n = operands.Integer();
        const x87::Output integer = x87::FromInteger(n);
        const Extended typeInteger = Extended::FromInteger(n);
        const bool unsignedMatches = n < 0 || Extended::FromUnsigned(static_cast<std::uint64_t>(n)).SameBits(integer.value);
        if (!typeInteger.SameBits(integer.value) || integer.faults != 0 || !unsignedMatches)
            differences.Record("fild " + std::to_string(n) + ": type " + Value(typeInteger) + ", x87 " + Value(integer.value));
        // And back: the integer a value holds.
        if (n >= 0 && calc::ToUnsigned(integer.value) != static_cast<std::uint64_t>(n))
            differences.Record("ToUnsigned " + std::to_string(n));
    }
    EXPECT_NO_DIFFERENCE(differences, 2 * cases);
}

TEST(X87Witness, ComparisonsLikeFucomAndNegationLikeFchs) {
    x87test::Operands operands(Seed() + 5);
    Differences differences;
    const long pairs = Count(1'000'000);
    for (long i = 0; i < pairs; ++i) {
        const auto [a, b] = operands.Pair();
        const x87::ComparisonOutput witness = x87::Compare(a, b);
        const bool inf = witness.order == x87::Order::Less, equal = witness.order == x87::Order::Equal,
                   sup = witness.order == x87::Order::Greater;
        const auto order = a <=> b;
        const bool allCorrect = (order < 0) == inf && (order == 0) == equal && (order > 0) == sup &&
                            (a < b) == inf && (a <= b) == (inf || equal) && (a > b) == sup &&
                            (a >= b) == (sup || equal) && (a == b) == equal && (a != b) == !equal;
        if (!allCorrect) differences.Record("fucom a=" + Value(a) + " b=" + Value(b) + ": x87 order " +
                                  std::to_string(static_cast<int>(witness.order)));
        const x87::Output negated = x87::Negate(a);
        if (!(-a).SameBits(negated.value) || negated.faults != 0)
            differences.Record("fchs " + Value(a) + ": type " + Value(-a) + ", x87 " + Value(negated.value));
        // Abs is the sign cleared, as fabs does.
        if (Abs(a).Negative() || Abs(a).Exponent() != a.Exponent() || Abs(a).Significand() != a.Significand())
            differences.Record("Abs " + Value(a));
    }
    EXPECT_NO_DIFFERENCE(differences, 2 * pairs);
}

// Hexadecimal text: written as glibc's printf("%La") writes the x87 value,
// read as its strtold reads it.
std::string PrintfHex(Extended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", x87::ToLongDouble(x));
    return text;
}

std::string RandomHexText(x87test::Operands& o) {
    static constexpr char kDigits[] = "0123456789abcdefABCDEF";
    std::string t;
    if (o.Between(0, 3) == 0) t += ' ';
    const int sign = o.Between(0, 2);
    if (sign == 1) t += '-';
    if (sign == 2) t += '+';
    t += o.Between(0, 1) ? "0x" : "0X";
    switch (o.Between(0, 3)) {
    case 0: {  // 65 significant bits ending in a 1: an exact tie
        t += "1.";
        for (int i = 0; i < 15; ++i) t += kDigits[o.Between(0, 15)];
        t += "13579bdf"[o.Between(0, 7)];
        if (o.Between(0, 1)) t += std::string(static_cast<std::size_t>(o.Between(1, 40)), '0');
        else if (o.Between(0, 1)) t += std::string(static_cast<std::size_t>(o.Between(1, 40)), '0') + "1";  // just above
        break;
    }
    case 1: {  // leading zeros, a point anywhere
        t += std::string(static_cast<std::size_t>(o.Between(0, 5)), '0');
        const int n = o.Between(1, 40), point = o.Between(0, n + 1);
        for (int i = 0; i < n; ++i) {
            if (i == point) t += '.';
            t += kDigits[o.Between(0, 21)];
        }
        break;
    }
    case 2:  // the extremes: a full significand of ones
        t += "f.ffffffffffffffff";
        t += o.Between(0, 1) ? "8" : "7ff";
        break;
    default: {
        const int n = o.Between(1, 20);
        for (int i = 0; i < n; ++i) t += kDigits[o.Between(0, 15)];
        break;
    }
    }
    if (o.Between(0, 5) != 0) {
        t += o.Between(0, 1) ? 'p' : 'P';
        int e;
        switch (o.Between(0, 3)) {
        case 0: e = 16384 + o.Between(-8, 4); break;
        case 1: e = -16445 + o.Between(-8, 70); break;
        case 2: e = o.Between(-1100, 1100); break;
        default: e = o.Between(-40000, 40000); break;
        }
        if (e < 0) t += '-';
        else if (o.Between(0, 1)) t += '+';
        t += std::to_string(e < 0 ? -e : e);
    }
    return t;
}

// The exact rounding of a hexadecimal text to the extended format, by MPFR:
// 64 bits, exponents of the extended range, gradual underflow.
Extended CorrectlyRounded(const std::string& text) {
    const mpfr_exp_t eminBefore = mpfr_get_emin(), emaxBefore = mpfr_get_emax();
    mpfr_set_emin(-16444);  // the last denormal place, 2^-16445, is 0.1b x 2^-16444
    mpfr_set_emax(16384);
    mpfr_t x;
    mpfr_init2(x, 64);
    std::size_t start = text.find_first_not_of(' ');
    const int inexact = mpfr_strtofr(x, text.c_str() + start, nullptr, 16, MPFR_RNDN);
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    const long double v = mpfr_get_ld(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(eminBefore);
    mpfr_set_emax(emaxBefore);
    return x87::FromLongDouble(v);
}

// Where strtold and the type disagree, MPFR decides. The C library rounds a
// denormal given with more than 64 significant bits twice (to 64 bits, then
// to the denormal's last place), so it is wrong on some exact ties there;
// the type rounds once, as the x87 arithmetic does.
TEST(X87Witness, HexTextLikePrintfAndStrtold) {
    long libcDoubleRounding = 0;
    x87test::Operands operands(Seed() + 6);
    Differences differences;
    const long cases = Count(500'000);
    for (long i = 0; i < cases; ++i) {
        const Extended x = i % 2 ? operands.One() : operands.Pair().first;
        const std::string written = calc::WriteHex(x), expected = PrintfHex(x);
        if (written != expected) differences.Record("%La " + FromFields(x) + ": type \"" + written + "\", printf \"" + expected + "\"");

        // Read back the text printf wrote, then a text made up.
        for (const std::string& text : {expected, RandomHexText(operands)}) {
            const std::optional<Extended> readBack = calc::ReadHex(text);
            char* end = nullptr;
            errno = 0;
            const long double reference = std::strtold(text.c_str(), &end);
            const bool full = end == text.c_str() + text.size();
            if (!full) {
                if (readBack) differences.Record("ReadHex accepted \"" + text + "\", strtold stops early");
                continue;
            }
            const Extended ref = x87::FromLongDouble(reference);
            if (readBack && !readBack->SameBits(ref) && readBack->Exponent() == 0 && readBack->SameBits(CorrectlyRounded(text))) {
                ++libcDoubleRounding;
                continue;
            }
            if (!readBack || !readBack->SameBits(ref))
                differences.Record("ReadHex \"" + text + "\": type " + (readBack ? Value(*readBack) : std::string("refused")) +
                             ", strtold " + Value(ref));
        }
    }
    std::printf("[ x87      ] %ld texts where strtold rounds a denormal twice, the type once as MPFR\n",
                libcDoubleRounding);
    EXPECT_NO_DIFFERENCE(differences, 3 * cases);
}

}  // namespace
