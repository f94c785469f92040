// Reading and setting the caller's floating-point state around a call.
#pragma once

#include <cstdint>

namespace fuzzcheck {

struct X87State {
    std::uint16_t control;
    std::uint16_t status;
    std::uint32_t mxcsr;
};

inline X87State ReadX87State() {
    X87State s;
    __asm__ volatile("fnstcw %0" : "=m"(s.control));
    __asm__ volatile("fnstsw %0" : "=m"(s.status));
    __asm__ volatile("stmxcsr %0" : "=m"(s.mxcsr));
    return s;
}

// Flags cleared first, so an unmasked exception cannot fire on the load.
inline void SetX87Control(std::uint16_t control) {
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(control));
}

// The exception flags, stack fault and error summary of the status word.
inline constexpr std::uint16_t kX87Flags = 0x00FF;

}  // namespace fuzzcheck
