// A caller's floating-point settings, put in place around a call to show
// that no result depends on them and that the call leaves them, and the
// flags pending, as they were. On x86 and x86-64 they are x87 control words
// (rounding, precision, traps), set through the x87 witness; elsewhere they
// are the rounding modes <cfenv> offers.
#pragma once

#include <cfenv>
#include <cstdint>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#define CALC_X87_WITNESS 1
#include "x87_witness.h"
#endif

namespace callerfpu {

struct FpuSettings {
    std::uint16_t controlWord;  // on x86: the x87 control word
    int rounded;                // elsewhere: FE_TONEAREST, FE_UPWARD...
};

inline constexpr FpuSettings kDefaultSettings = {0x037F, FE_TONEAREST};

// A snapshot that two calls can compare: the control settings and the
// exception flags pending (x87 and SSE on x86).
struct State {
    std::uint32_t control = 0;
    std::uint32_t flags = 0;
};

inline State Read() {
#ifdef CALC_X87_WITNESS
    const std::uint32_t mxcsr = x87::ReadMxcsr();
    return {x87::ReadControlWord() | ((mxcsr & 0xFFC0u) << 16), (x87::ReadStatusWord() & x87::kFlags) | ((mxcsr & 0x3Fu) << 8)};
#else
    return {static_cast<std::uint32_t>(std::fegetround()), static_cast<std::uint32_t>(std::fetestexcept(FE_ALL_EXCEPT))};
#endif
}

// Flags cleared first, so an unmasked exception cannot fire on the load.
inline void Apply(const FpuSettings& r) {
    std::feclearexcept(FE_ALL_EXCEPT);
#ifdef CALC_X87_WITNESS
    x87::ClearFlags();
    x87::WriteControlWord(r.controlWord);
#else
    std::fesetround(r.rounded);
#endif
}

// The defaults back, no flag pending.
inline void Restore() { Apply(kDefaultSettings); }

// Leaves the inexact flag pending (and invalid too if asked), as the caller's
// own arithmetic would, computed under the caller's settings.
inline void LeaveFlagsPending(bool invalid = false) {
#ifdef CALC_X87_WITNESS
    volatile long double one = 1.0L, ten = 10.0L, zero = 0.0L, infinity = __builtin_huge_vall();
    volatile long double tenth = one / ten;
    (void)tenth;
    if (invalid) {
        volatile long double nan = zero * infinity;
        (void)nan;
    }
#else
    std::feraiseexcept(invalid ? FE_INEXACT | FE_INVALID : FE_INEXACT);
#endif
}

inline std::string Describe(const FpuSettings& r) {
#ifdef CALC_X87_WITNESS
    return "x87 control word " + std::to_string(r.controlWord);
#else
    return "rounding mode " + std::to_string(r.rounded);
#endif
}

}  // namespace callerfpu
