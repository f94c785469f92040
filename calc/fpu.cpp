#include "fpu.h"

#include <cfenv>

namespace calc {

void RetablirEnvironnementFlottant() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
}

bool EnvironnementFlottantParDefaut() {
    if (std::fegetround() != FE_TONEAREST) return false;
#if defined(__GLIBC__)
    // The exceptions that trap (a GNU extension; the default traps none).
    if (fegetexcept() != 0) return false;
#endif
    return !std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

}  // namespace calc
