// What counts as the default floating-point environment, on every
// processor: rounding to nearest, no trap, no fault pending. Where the
// processor lacks a rounding mode, a flag or trapping (armel without a
// floating-point unit, RISC-V's traps), <cfenv> refuses the change, and the
// environment stays the default.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "fpu.h"

namespace {

TEST(FpuDefaults, WhatFegetexceptAnswersMeansTraps) {
    struct Case {
        int answer;
        bool noTraps;
    };
    const Case cases[] = {
        {0, true},
        {-1, true},  // the call failed: nothing can trap
        {FE_DIVBYZERO, false},
        {FE_INVALID | FE_OVERFLOW, false},
        {FE_INEXACT, false},
    };
    for (const Case& c : cases) EXPECT_EQ(calc::NoTraps(c.answer), c.noTraps) << c.answer;
}

// Each change that makes the environment not the default, then
// RestoreFloatingPointEnvironment() bringing it back; a change the processor
// refuses leaves the default.
TEST(FpuDefaults, EachChangeIsSeenAndUndone) {
    struct Changed {
        const char* name;
        int (*apply)();
        bool count;  // whether it makes the environment not the default
    };
    const Changed changes[] = {
        {"round down", [] { return std::fesetround(FE_DOWNWARD); }, true},
        {"round toward zero", [] { return std::fesetround(FE_TOWARDZERO); }, true},
        {"overflow pending", [] { return std::feraiseexcept(FE_OVERFLOW); }, true},
        {"zero divide pending", [] { return std::feraiseexcept(FE_DIVBYZERO); }, true},
        {"invalid pending", [] { return std::feraiseexcept(FE_INVALID); }, true},
        // Not a fault that counts: a result that was rounded.
        {"inexact pending", [] { return std::feraiseexcept(FE_INEXACT); }, false},
        {"underflow pending", [] { return std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT); }, false},
#if defined(__GLIBC__) && !defined(__riscv)
        // Enabled and disabled at once: the state read in between is all
        // that is needed, and no operation runs while it traps. RISC-V
        // cannot trap: glibc has only failing stubs there.
        {"zero divide traps", [] { return feenableexcept(FE_DIVBYZERO) == -1 ? -1 : 0; }, true},
#endif
    };
    calc::RestoreFloatingPointEnvironment();
    ASSERT_TRUE(calc::FloatingPointEnvironmentIsDefault());
    for (const Changed& c : changes) {
        SCOPED_TRACE(c.name);
        const bool applied = c.apply() == 0;
        const bool byDefault = calc::FloatingPointEnvironmentIsDefault();
#if defined(__GLIBC__) && !defined(__riscv)
        fedisableexcept(FE_ALL_EXCEPT);
#endif
        calc::RestoreFloatingPointEnvironment();
        if (!applied) {
            EXPECT_TRUE(byDefault);
            continue;
        }
        EXPECT_EQ(byDefault, !c.count);
        EXPECT_TRUE(calc::FloatingPointEnvironmentIsDefault());
    }
}

}  // namespace
