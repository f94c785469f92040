// The 128-bit arithmetic written with 64-bit words, which the extended type
// uses where the compiler has no 128-bit integer (32-bit processors). Where
// the compiler has one, every operation is compared with it on edge cases
// and on a seeded random sweep; everywhere, with identities that hold for
// any correct implementation (the remainder below the divisor, quotient
// times divisor plus remainder giving back the numerator).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "uint128.h"

namespace {

using calc::Large;
using calc::portable::Uint128;
using u64 = std::uint64_t;

constexpr u64 kMax = ~u64{0};

// Words whose partial products carry in every way: zero, one, the halves'
// boundaries, the top bit alone, all ones.
const u64 kWords[] = {0,
                     1,
                     2,
                     0xFFFFFFFFu,
                     0x100000000u,
                     0x100000001u,
                     0x7FFFFFFFFFFFFFFFu,
                     0x8000000000000000u,
                     0x8000000000000001u,
                     0xFFFFFFFF00000000u,
                     0xFFFFFFFF80000000u,
                     0xAAAAAAAAAAAAAAAAu,
                     0x5555555555555555u,
                     0xCCCCCCCCCCCCCCCDu,  // the reciprocal of 10 the conversions use
                     kMax - 1,
                     kMax};

bool operator==(Large a, Large b) { return a.high == b.high && a.low == b.low; }

// a + b as 128 bits, and a * b + c (which never overflows 128 bits).
Large Sum(Large a, Large b) {
    const u64 low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}
Large ProductPlus(u64 a, u64 b, u64 c) { return Sum(calc::portable::Product(a, b), {0, c}); }

struct Division {
    Large n;
    u64 d;
};

// Numerators just below d * 2^64, at the top of what each divisor allows,
// the correction steps of the long division, divisors of one or both halves.
std::vector<Division> BoundaryDivisions() {
    std::vector<Division> cases;
    for (const u64 d : kWords) {
        if (d == 0) continue;
        for (const u64 high : {u64{0}, d - 1, d / 2, d >> 32}) {
            if (high >= d) continue;
            for (const u64 low : {u64{0}, u64{1}, kMax, 0x8000000000000000u, d - 1, ~d}) cases.push_back({{high, low}, d});
        }
    }
    // The significand division of the extended type: the significand shifted
    // left by 63 or 64 places over a normalised divisor, and the reciprocal
    // numerator (~d, ~0).
    for (const u64 d : {0x8000000000000000u, 0x8000000000000001u, 0xC000000000000000u, kMax}) {
        for (const u64 a : {0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu, 0xA000000000000000u}) {
            cases.push_back({{a >> 1, a << 63}, d});
            if (a < d) cases.push_back({{a, 0}, d});
        }
        cases.push_back({{~d, kMax}, d});
    }
    return cases;
}

TEST(Uint128, ProductAgainstItsDefinition) {
    for (const u64 a : kWords) {
        for (const u64 b : kWords) {
            SCOPED_TRACE(testing::Message() << std::hex << a << " x " << b);
            const Large p = calc::portable::Product(a, b);
            // (a * b) mod 2^64 is the low word; the high word is exact when
            // a or b fits 32 bits, by the schoolbook product.
            EXPECT_EQ(p.low, a * b);
            if (b <= 0xFFFFFFFFu) {
                const Large expected = Sum({(a >> 32) * b >> 32, ((a >> 32) * b) << 32}, {0, (a & 0xFFFFFFFFu) * b});
                EXPECT_TRUE(p == expected);
            }
        }
    }
    EXPECT_TRUE(calc::portable::Product(kMax, kMax) == (Large{kMax - 1, 1}));  // (2^64 - 1)^2
    EXPECT_TRUE(calc::portable::Product(u64{1} << 63, 2) == (Large{1, 0}));
}

TEST(Uint128, QuotientRebuildsTheNumerator) {
    for (const Division& c : BoundaryDivisions()) {
        SCOPED_TRACE(testing::Message() << std::hex << c.n.high << ":" << c.n.low << " / " << c.d);
        const calc::QuotientRemainder q = calc::portable::Quotient(c.n, c.d);
        EXPECT_LT(q.remainder, c.d);
        EXPECT_TRUE(ProductPlus(q.quotient, c.d, q.remainder) == c.n);
    }
    // floor((2^128 - 1) / d) - 2^64 for the smallest and largest normalised d.
    EXPECT_EQ(calc::portable::Quotient({kMax >> 1, kMax}, u64{1} << 63).quotient, kMax);
    EXPECT_EQ(calc::portable::Quotient({0, kMax}, kMax).quotient, 1u);
}

TEST(Uint128, ShiftsSumsAndComparisons) {
    const Uint128 x = Large{0x0123456789ABCDEFu, 0xFEDCBA9876543210u};
    struct Shift {
        int n;
        Large left, right;
    };
    const Shift cases[] = {
        {0, {0x0123456789ABCDEFu, 0xFEDCBA9876543210u}, {0x0123456789ABCDEFu, 0xFEDCBA9876543210u}},
        {4, {0x123456789ABCDEFFu, 0xEDCBA98765432100u}, {0x00123456789ABCDEu, 0xFFEDCBA987654321u}},
        {63, {0xFF6E5D4C3B2A1908u, 0}, {0, 0x02468ACF13579BDFu}},
        {64, {0xFEDCBA9876543210u, 0}, {0, 0x0123456789ABCDEFu}},
        {65, {0xFDB97530ECA86420u, 0}, {0, 0x0091A2B3C4D5E6F7u}},
        {127, {0, 0}, {0, 0}},
    };
    for (const Shift& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_TRUE((x << c.n) == Uint128(c.left));
        EXPECT_TRUE((x >> c.n) == Uint128(c.right));
    }
    EXPECT_TRUE((Uint128(1) << 127) == Uint128(Large{0x8000000000000000u, 0}));
    EXPECT_TRUE((Uint128(Large{0x8000000000000000u, 0}) >> 127) == Uint128(1));

    const Uint128 max = Large{kMax, kMax};
    EXPECT_TRUE(max + 1 == Uint128(0));                               // wraps
    EXPECT_TRUE(Uint128(kMax) + 1 == Uint128(Large{1, 0}));        // carry into the high word
    EXPECT_TRUE(Uint128(Large{1, 0}) - 1 == Uint128(kMax));        // borrow from it
    EXPECT_TRUE(Uint128(0) - 1 == max);
    EXPECT_TRUE(Uint128(Large{1, 0}) > Uint128(kMax));
    EXPECT_FALSE(Uint128(Large{1, 5}) < Uint128(Large{1, 5}));
    EXPECT_TRUE((x & 0xFFu) == Uint128(0x10));
    EXPECT_TRUE((x | 1) == Uint128(Large{0x0123456789ABCDEFu, 0xFEDCBA9876543211u}));
    EXPECT_EQ(static_cast<u64>(x), 0xFEDCBA9876543210u);
    EXPECT_EQ(x.High(), 0x0123456789ABCDEFu);
}

#ifdef __SIZEOF_INT128__

using u128 = unsigned __int128;

u128 Native(Large l) { return (static_cast<u128>(l.high) << 64) | l.low; }
u128 Native(Uint128 x) { return (static_cast<u128>(x.High()) << 64) | static_cast<u64>(x); }

// Random words with runs of ones and zeros, which reach the carries and
// correction steps that uniform words rarely do.
u64 RandomWord(std::mt19937_64& rng) {
    const u64 m = rng();
    switch (rng() % 4) {
        case 0: return m;
        case 1: return m | 0xFFFFFFFF00000000u;
        case 2: return m >> (rng() % 64);
        default: return m | (kMax << (rng() % 64));
    }
}

TEST(Uint128, PortableAgreesWithTheCompilersOnEdgeCases) {
    for (const u64 a : kWords) {
        for (const u64 b : kWords) {
            EXPECT_EQ(Native(calc::portable::Product(a, b)), static_cast<u128>(a) * b) << std::hex << a << " x " << b;
        }
    }
    for (const Division& c : BoundaryDivisions()) {
        const calc::QuotientRemainder q = calc::portable::Quotient(c.n, c.d);
        EXPECT_EQ(q.quotient, static_cast<u64>(Native(c.n) / c.d)) << std::hex << c.n.high << ":" << c.n.low << " / " << c.d;
        EXPECT_EQ(q.remainder, static_cast<u64>(Native(c.n) % c.d));
    }
}

TEST(Uint128, PortableAgreesWithTheCompilersOnRandomOperands) {
    std::mt19937_64 rng(20);
    for (int i = 0; i < 200000; ++i) {
        const u64 a = RandomWord(rng), b = RandomWord(rng), c = RandomWord(rng), e = RandomWord(rng);
        SCOPED_TRACE(testing::Message() << std::hex << a << " " << b << " " << c << " " << e);
        ASSERT_EQ(Native(calc::portable::Product(a, b)), static_cast<u128>(a) * b);
        const u64 d = c | 1;
        const Large n{a % d, b};
        const calc::QuotientRemainder q = calc::portable::Quotient(n, d);
        ASSERT_EQ(q.quotient, static_cast<u64>(Native(n) / d));
        ASSERT_EQ(q.remainder, static_cast<u64>(Native(n) % d));

        const Uint128 x = Large{a, b}, y = Large{c, e};
        const u128 nx = Native(x), ny = Native(y);
        const int n1 = static_cast<int>(rng() % 128);
        ASSERT_EQ(Native(x << n1), nx << n1);
        ASSERT_EQ(Native(x >> n1), nx >> n1);
        ASSERT_EQ(Native(x + y), nx + ny);
        ASSERT_EQ(Native(x - y), nx - ny);
        ASSERT_EQ(x < y, nx < ny);
        ASSERT_EQ(x == y, nx == ny);
    }
}

// The type the extended type uses here is the compiler's, and it gives the
// portable results.
TEST(Uint128, ChosenArithmeticIsTheCompilers) {
    static_assert(std::is_same_v<calc::Uint128, u128>);
    for (const Division& c : BoundaryDivisions()) {
        const calc::QuotientRemainder native = calc::Quotient(c.n, c.d), portable = calc::portable::Quotient(c.n, c.d);
        EXPECT_EQ(native.quotient, portable.quotient);
        EXPECT_EQ(native.remainder, portable.remainder);
    }
}

#endif

}  // namespace
