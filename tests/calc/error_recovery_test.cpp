// The first step after catching an engine error: a floating-point fault puts
// the defaults back and clears the flags; any other error leaves the
// environment as it is.
#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <memory>

#include "error_recovery.h"
#include "exceptions.h"
#include "fpu.h"

namespace {

struct Case {
    const char* name;
    std::function<std::unique_ptr<calc::Exception>()> make;
    bool repaired;
};

TEST(ErrorRecovery, OnlyAFaultRepairsTheEnvironment) {
    const Case cases[] = {
        {"EZeroDivide", [] { return std::make_unique<calc::EZeroDivide>(); }, true},
        {"EInvalidOp", [] { return std::make_unique<calc::EInvalidOp>(); }, true},
        {"EOverflow", [] { return std::make_unique<calc::EOverflow>(); }, true},
        {"EUnderflow", [] { return std::make_unique<calc::EUnderflow>(); }, true},
        {"EConvertError", [] { return std::make_unique<calc::EConvertError>(calc::ConversionError("x")); }, false},
        {"EExternal", [] { return std::make_unique<calc::EExternal>("e"); }, false},
        {"Exception", [] { return std::make_unique<calc::Exception>("e"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = c.make();

        // At the defaults: nothing to repair, and it says so.
        calc::RestoreFloatingPointEnvironment();
        EXPECT_TRUE(calc::RecoverAfter(*error));
        EXPECT_TRUE(calc::FloatingPointEnvironmentIsDefault());

#if defined(FE_DIVBYZERO) && defined(FE_UPWARD)
        // A pending zero-divide flag and another rounding, as a fault leaves
        // them; a processor without flags or roundings has nothing to spoil.
        if (std::feraiseexcept(FE_DIVBYZERO) != 0 || std::fesetround(FE_UPWARD) != 0 ||
            std::fetestexcept(FE_DIVBYZERO) == 0) {
            calc::RestoreFloatingPointEnvironment();
            GTEST_SKIP() << "this processor keeps no floating-point flags or roundings";
        }
        const bool answer = calc::RecoverAfter(*error);
        if (c.repaired) {
            EXPECT_FALSE(answer);  // it was not at the defaults when caught
            EXPECT_TRUE(calc::FloatingPointEnvironmentIsDefault());
            EXPECT_EQ(std::fegetround(), FE_TONEAREST);
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        } else {
            EXPECT_TRUE(answer);
            EXPECT_EQ(std::fegetround(), FE_UPWARD);
            EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
        }
#endif
        calc::RestoreFloatingPointEnvironment();
    }
}

}  // namespace
