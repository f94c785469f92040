#include "fpu.h"

#include <cfenv>

namespace calc {

namespace {

// The faults that count, of those this processor's <cfenv> has: a macro is
// defined only where the exception exists, and absent ones count as clear.
constexpr int kFaultsThatCount = 0
#ifdef FE_INVALID
                                   | FE_INVALID
#endif
#ifdef FE_DIVBYZERO
                                   | FE_DIVBYZERO
#endif
#ifdef FE_OVERFLOW
                                   | FE_OVERFLOW
#endif
    ;

}  // namespace

void RestoreFloatingPointEnvironment() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
}

bool NoTraps(int traps) { return traps == 0 || traps == -1; }

bool FloatingPointEnvironmentIsDefault() {
    if (std::fegetround() != FE_TONEAREST) return false;
#if defined(__GLIBC__) && !defined(__riscv)
    // The exceptions that trap (a GNU extension; the default traps none).
    // RISC-V has no trapping exceptions at all: there the C library's
    // fegetexcept is a stub that always fails, and is not called.
    if (!NoTraps(fegetexcept())) return false;
#endif
    return kFaultsThatCount == 0 || !std::fetestexcept(kFaultsThatCount);
}

}  // namespace calc
