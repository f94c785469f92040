// Each inline fast path of the extended type against the general routine
// behind it, bit for bit and fault for fault: the same-sign addition of two
// normals against AddGeneral's 128-bit sum, the division by a fixed divisor
// through its reciprocal against the long division, and the dispatch of
// multiplication, rounding to an integer and narrowing to a double. The x87
// witness makes the same comparisons against the hardware, but on x86-64
// alone; this runs on every processor, where a fast path and its general
// routine could drift apart unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "extended.h"
#include "extended_hex.h"

namespace {

using calc::Extended;
using calc::Result;
using u64 = std::uint64_t;

constexpr u64 kTop = Extended::kIntegerBit;
constexpr int kLargestField = Extended::kMaxExponent - 1;

bool Same(const Result& a, const Result& b) { return a.value.SameBits(b.value) && a.faults == b.faults; }

std::string Shown(Extended x) { return calc::WriteHex(x); }

std::string Shown(const Result& r) {
    return Shown(r.value) + " faults " + std::to_string(static_cast<int>(r.faults));
}

// Significands of normals that reach every rounding: the integer bit alone
// and with the last place set, all ones (a carry into the next binade), a
// half below the last place once shifted by one, alternating bits, and one
// whose low half is all ones.
const u64 kSignificands[] = {
    kTop, kTop | 1, ~u64{0}, ~u64{0} - 1, 0xC000000000000000u, 0xAAAAAAAAAAAAAAAAu,
    0xFFFFFFFF00000000u, kTop | 0xFFFFFFFFu, 0xCCCCCCCCCCCCCCCDu,
};

// Gaps between the exponents of two addends: none, the places where the
// smaller's significand straddles, fills and leaves the word below, and far
// below, where it only counts as sticky.
const int kGaps[] = {0, 1, 2, 3, 31, 62, 63, 64, 65, 66, 127, 128, 129, 200, 30000};

// Exponent fields of the larger operand: the smallest normals, around one,
// and the top of the range, where a carry overflows.
const int kFields[] = {1, 2, 66, Extended::kBias - 1, Extended::kBias, kLargestField - 1, kLargestField};

Extended Normal(bool negative, int field, u64 sig) {
    return Extended::FromFields(negative, static_cast<std::uint16_t>(field), sig);
}

struct Pair {
    Extended a, b;
};

std::vector<Pair> EdgePairs() {
    std::vector<Pair> pairs;
    for (const bool negative : {false, true})
        for (const int field : kFields)
            for (const int gap : kGaps) {
                if (field - gap < 1) continue;
                for (const u64 sa : kSignificands)
                    for (const u64 sb : kSignificands) {
                        const Extended a = Normal(negative, field, sa), b = Normal(negative, field - gap, sb);
                        pairs.push_back({a, b});
                        pairs.push_back({b, a});
                    }
            }
    return pairs;
}

// A random normal: fields all over the range and piled at its two ends,
// significands with runs of ones and zeros, as rounding needs.
u64 RandomSignificand(std::mt19937_64& rng) {
    const u64 m = rng();
    switch (rng() % 4) {
        case 0: return m | kTop;
        case 1: return kTop | (m >> (rng() % 64));
        case 2: return ~u64{0} << (rng() % 64);
        default: return (m | kTop) & ~(~u64{0} >> (rng() % 64));
    }
}

int RandomField(std::mt19937_64& rng) {
    switch (rng() % 5) {
        case 0: return 1 + static_cast<int>(rng() % 140);
        case 1: return kLargestField - static_cast<int>(rng() % 140);
        case 2: return kLargestField - static_cast<int>(rng() % 2);
        case 3: return Extended::kBias - 70 + static_cast<int>(rng() % 140);
        default: return 1 + static_cast<int>(rng() % kLargestField);
    }
}

// A dividend that b divides exactly, b times a quotient of at most 32
// significant bits (b's cut to 32 as well, so that the product is exact):
// a remainder of zero, an exact result with no inexact fault, which random
// operands almost never give.
Pair ExactQuotient(std::mt19937_64& rng) {
    const bool negative = rng() % 2 != 0;
    const u64 sb = (RandomSignificand(rng) & 0xFFFFFFFF00000000u) | kTop;
    const u64 sq = (rng() | kTop) & 0xFFFFFFFF00000000u;
    const Extended b = Normal(negative, Extended::kBias + static_cast<int>(rng() % 64) - 32, sb);
    const Extended q = Normal(rng() % 2 != 0, Extended::kBias + static_cast<int>(rng() % 64) - 32, sq);
    return {calc::Multiply(b, q).value, b};
}

// Two normals, of one sign three times in four, their exponents mostly a
// gap of 0 to 140 apart, so that the addition's every shift is reached; one
// pair in eight an exact quotient.
Pair RandomPair(std::mt19937_64& rng) {
    if (rng() % 8 == 0) return ExactQuotient(rng);
    const bool negative = rng() % 2 != 0;
    const bool otherSign = rng() % 4 == 0 ? !negative : negative;
    const int field = RandomField(rng);
    int other = rng() % 8 == 0 ? RandomField(rng) : field - static_cast<int>(rng() % 141);
    if (other < 1) other = 1 + static_cast<int>(rng() % 64);
    Pair p{Normal(negative, field, RandomSignificand(rng)), Normal(otherSign, other, RandomSignificand(rng))};
    if (rng() % 2 != 0) std::swap(p.a, p.b);
    return p;
}

// What the cases reached, so that a table or a sweep that misses the
// roundings the fast path must get right fails: same-sign sums, a carry out
// into the next binade, an overflow to infinity at the top of the range, and
// exact ties (one place apart, the smaller's last bit half a place below the
// sum's last place).
struct Tally {
    long sameSignNormals = 0;
    long carries = 0;
    long overflows = 0;
    long ties = 0;
};

// Whether a + b, one place apart, of one sign, drops exactly one half: the
// exact sum 2 sa + sb in halves of a's last place, as two words.
bool IsTie(Extended a, Extended b) {
    if (a.Exponent() != b.Exponent() + 1) return false;
    const u64 twice = a.Significand() << 1;
    const u64 low = twice + b.Significand();
    const u64 high = (a.Significand() >> 63) + (low < twice ? 1 : 0);
    return high >= 2 ? (low & 3) == 2 : (low & 1) == 1;
}

// Every fast path on one pair against its general routine; the first
// difference is reported with its operands.
void ExpectSame(const Pair& p, Tally& tally) {
    const Extended a = p.a, b = p.b;
    if (a.Negative() == b.Negative()) {
        ++tally.sameSignNormals;
        const Result sum = calc::Add(a, b);
        if (sum.value.Exponent() > std::max(a.Exponent(), b.Exponent())) ++tally.carries;
        if (sum.faults & calc::kFaultOverflow) ++tally.overflows;
        if (IsTie(a, b)) ++tally.ties;
    }
    const auto check = [&](const char* what, const Result& fast, const Result& general) {
        ASSERT_TRUE(Same(fast, general)) << what << " of " << Shown(a) << " and " << Shown(b) << ": fast path "
                                         << Shown(fast) << ", general " << Shown(general);
    };
    check("the sum", calc::Add(a, b), calc::AddGeneral(a, b));
    check("the product", calc::Multiply(a, b), calc::MultiplyGeneral(a, b));
    check("the quotient", calc::Divide(a, b), calc::DivideGeneral(a, b));
    const calc::FixedDivisor divisor(b);
    check("the quotient by a fixed divisor", Divide(a, divisor), calc::DivideGeneral(a, b));
    check("the integer", calc::RoundToInteger(a), calc::RoundToIntegerGeneral(a));
    calc::Faults fastFaults = 0, generalFaults = 0;
    const double fast = calc::ToDouble(a, &fastFaults), general = calc::ToDoubleGeneral(a, &generalFaults);
    ASSERT_EQ(std::bit_cast<u64>(fast), std::bit_cast<u64>(general)) << "the double of " << Shown(a);
    ASSERT_EQ(fastFaults, generalFaults) << "the double of " << Shown(a);
}

TEST(FastPaths, AgreeWithTheGeneralRoutinesOnEdgeCases) {
    Tally tally;
    for (const Pair& p : EdgePairs()) {
        ExpectSame(p, tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.sameSignNormals, 10000);
    EXPECT_GT(tally.carries, 1000);
    EXPECT_GT(tally.overflows, 10);
    EXPECT_GT(tally.ties, 10);
}

TEST(FastPaths, AgreeWithTheGeneralRoutinesOnRandomOperands) {
    std::mt19937_64 rng(39);
    Tally tally;
    for (int i = 0; i < 500000; ++i) {
        ExpectSame(RandomPair(rng), tally);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.sameSignNormals, 300000);
    EXPECT_GT(tally.carries, 10000);
    EXPECT_GT(tally.overflows, 100);
}

}  // namespace
