// TimesPowerOfTen, the scaling both conversions share: a product per table
// entry, each rounded, so not always the nearest value.
#include <gtest/gtest.h>

#include "conversion_test_support.h"
#include "powers_of_ten.h"

namespace {

using namespace conversions;

TEST(TimesPowerOfTen, ScalesInBothDirections) {
    EXPECT_EQ(calc::TimesPowerOfTen(D(7), 0), D(7));
    EXPECT_EQ(calc::TimesPowerOfTen(D(3), 20), Decimal("3e20"));
    EXPECT_EQ(calc::TimesPowerOfTen(Decimal("3e20"), -20), D(3));
    EXPECT_EQ(calc::TimesPowerOfTen(D(1), -5120), D(0));
    EXPECT_EQ(calc::TimesPowerOfTen(kLargest, -6000), D(0));
    // 10^300 is 10^12 then 10^288: two roundings, not always the nearest.
    EXPECT_EQ(calc::TimesPowerOfTen(D(1), 300), Decimal("1e12") * Decimal("1e288"));
    EXPECT_EQ(calc::TimesPowerOfTen(D(1), -300), D(1) / Decimal("1e12") / Decimal("1e288"));
    EXPECT_EQ(calc::TimesPowerOfTen(D(1), 4607), Decimal("1e31") * Decimal("1e480") * Decimal("1e4096"));  // 31 + 32 x 15 + 512 x 8
}

}  // namespace
