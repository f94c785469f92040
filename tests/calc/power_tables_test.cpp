// Every entry of the three power tables is 10^n rounded once, to nearest with
// ties to even, to a 64-bit significand: re-derived here from exact integers.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "powers_of_ten_tables.h"

namespace {

struct Significand {
    std::uint64_t bits;  // with its leading bit set
    long exponent;       // value = bits * 2^exponent
    bool exact;
};

// 10^n rounded to 64 significant bits, ties to even, in integers only.
Significand RoundedPowerOfTen(unsigned long n) {
    mpz_t power, kept, rest, half;
    mpz_inits(power, kept, rest, half, nullptr);
    mpz_ui_pow_ui(power, 10, n);
    const long bits = static_cast<long>(mpz_sizeinbase(power, 2));
    Significand s{};
    if (bits <= 64) {
        mpz_mul_2exp(kept, power, static_cast<mp_bitcnt_t>(64 - bits));
        s = {mpz_get_ui(kept), bits - 64, true};
    } else {
        const auto shift = static_cast<mp_bitcnt_t>(bits - 64);
        mpz_fdiv_q_2exp(kept, power, shift);
        mpz_fdiv_r_2exp(rest, power, shift);
        mpz_setbit(half, shift - 1);
        const int against = mpz_cmp(rest, half);
        if (against > 0 || (against == 0 && mpz_odd_p(kept))) mpz_add_ui(kept, kept, 1);
        long exponent = static_cast<long>(shift);
        if (mpz_sizeinbase(kept, 2) > 64) {  // rounded up to 2^64
            mpz_fdiv_q_2exp(kept, kept, 1);
            ++exponent;
        }
        s = {mpz_get_ui(kept), exponent, mpz_sgn(rest) == 0};
    }
    mpz_clears(power, kept, rest, half, nullptr);
    return s;
}

// The fields of a normal entry: value = significand * 2^(field - 16383 - 63).
Significand Decompose(calc::Extended x) {
    EXPECT_FALSE(x.Negative());
    return {x.Significand(), static_cast<long>(x.Exponent()) - 16383 - 63, true};
}

void ExpectEntry(calc::Extended entry, unsigned long n) {
    SCOPED_TRACE("10^" + std::to_string(n));
    const Significand expected = RoundedPowerOfTen(n);
    const Significand actual = Decompose(entry);
    EXPECT_EQ(actual.bits, expected.bits);
    EXPECT_EQ(actual.exponent, expected.exponent);
    // The tables are exact exactly up to 10^27.
    EXPECT_EQ(expected.exact, n <= 27);
}

TEST(PowerTables, FirstTableHoldsTenToTheZeroToThirtyOne) {
    ASSERT_EQ(std::size(calc::kPowers1), 32u);
    for (unsigned long n = 0; n < 32; ++n) ExpectEntry(calc::kPowers1[n], n);
}

TEST(PowerTables, SecondTableHoldsTenToThe32k) {
    ASSERT_EQ(std::size(calc::kPowers2), 15u);
    for (unsigned long k = 1; k <= 15; ++k) ExpectEntry(calc::kPowers2[k - 1], 32 * k);
}

TEST(PowerTables, ThirdTableHoldsTenToThe512k) {
    ASSERT_EQ(std::size(calc::kPowers3), 9u);
    for (unsigned long k = 1; k <= 9; ++k) ExpectEntry(calc::kPowers3[k - 1], 512 * k);
}

// The integer rounding itself, on cases whose answer is known by hand.
TEST(PowerTables, IntegerRoundingIsNearestEven) {
    const Significand ten = RoundedPowerOfTen(1);
    EXPECT_EQ(ten.bits, 0xA000000000000000u);
    EXPECT_EQ(ten.exponent, -60);
    // 10^28 = 0x204FCE5E3E25026110000000 has 94 bits; the 30 dropped ones
    // are 0x10000000, a quarter of 2^30: it rounds down.
    const Significand p28 = RoundedPowerOfTen(28);
    EXPECT_FALSE(p28.exact);
    EXPECT_EQ(p28.bits, 0x813F3978F8940984u);
    EXPECT_EQ(p28.exponent, 30);
    // 10^30 drops 36 bits worth more than half: it rounds up.
    const Significand p30 = RoundedPowerOfTen(30);
    EXPECT_EQ(p30.bits, 0xC9F2C9CD04674EDFu);
    EXPECT_EQ(p30.exponent, 36);
}

}  // namespace
