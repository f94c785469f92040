// calc-replay's hexadecimal doubles: the same text on every C library, the
// one glibc's %a writes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "json_out.h"

namespace {

struct HexCase {
    std::uint64_t bits;
    const char* text;
};

// The classes whose form C libraries disagree on (subnormals, zeros, NaNs),
// and the edges of the normal range.
constexpr HexCase kHexCases[] = {
    {0x0000000000000000, "0x0p+0"},
    {0x8000000000000000, "-0x0p+0"},
    {0x3FF0000000000000, "0x1p+0"},
    {0xBFF8000000000000, "-0x1.8p+0"},
    {0x4000000000000000, "0x1p+1"},
    {0x3FB999999999999A, "0x1.999999999999ap-4"},
    {0x0000000000000001, "0x0.0000000000001p-1022"},
    {0x8000000000000001, "-0x0.0000000000001p-1022"},
    {0x000FFFFFFFFFFFFF, "0x0.fffffffffffffp-1022"},
    {0x0008000000000000, "0x0.8p-1022"},
    {0x0010000000000000, "0x1p-1022"},
    {0x7FEFFFFFFFFFFFFF, "0x1.fffffffffffffp+1023"},
    {0x7FF0000000000000, "inf"},
    {0xFFF0000000000000, "-inf"},
    {0x7FF8000000000000, "nan"},
    {0xFFF8000000000000, "-nan"},
};

TEST(HexDouble, WritesEachClassAsGlibcDoes) {
    for (const HexCase& c : kHexCases)
        EXPECT_EQ(replay::HexDouble(std::bit_cast<double>(c.bits)), c.text) << std::hex << c.bits;
}

#ifdef __GLIBC__
// Where the C library is glibc, the form is its %a, on any bits.
TEST(HexDouble, AgreesWithGlibcOnRandomBits) {
    std::mt19937_64 random(20261218);
    char expected[64];
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        // A quarter of them subnormal, where C libraries differ.
        if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFF;
        const double value = std::bit_cast<double>(bits);
        std::snprintf(expected, sizeof expected, "%a", value);
        ASSERT_EQ(replay::HexDouble(value), expected) << std::hex << bits;
    }
}
#endif

}  // namespace
