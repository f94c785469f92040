#include "fpu.h"

#include <cfenv>

namespace calc {

void RetablirEnvironnementFlottant() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
}

bool EnvironnementFlottantParDefaut() {
    std::uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    const std::uint32_t kMxcsrControl = 0xFFC0;  // masks, rounding, DAZ/FTZ
    const bool controls = LireMotControle() == kControleParDefaut &&
                          (mxcsr & kMxcsrControl) == (0x1F80 & kMxcsrControl);
    return controls && !std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

}  // namespace calc
