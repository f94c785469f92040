#include "fpu.h"

#include <cfenv>

namespace calc {

namespace {

// The faults that count, of those this processor's <cfenv> has: a macro is
// defined only where the exception exists, and absent ones count as clear.
constexpr int kFautesQuiComptent = 0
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

void RetablirEnvironnementFlottant() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
}

bool AucunPiege(int pieges) { return pieges == 0 || pieges == -1; }

bool EnvironnementFlottantParDefaut() {
    if (std::fegetround() != FE_TONEAREST) return false;
#if defined(__GLIBC__) && !defined(__riscv)
    // The exceptions that trap (a GNU extension; the default traps none).
    // RISC-V has no trapping exceptions at all: there the C library's
    // fegetexcept is a stub that always fails, and is not called.
    if (!AucunPiege(fegetexcept())) return false;
#endif
    return kFautesQuiComptent == 0 || !std::fetestexcept(kFautesQuiComptent);
}

}  // namespace calc
