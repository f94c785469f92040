// Reading and setting the caller's floating-point state around a call.
#pragma once

#include <cstdint>

#include "fpu.h"

namespace fuzzcheck {

struct X87State {
    std::uint16_t control;
    std::uint16_t status;
    std::uint32_t mxcsr;
};

inline X87State ReadX87State() {
    X87State s;
    s.control = calc::LireMotControle();
    s.status = calc::LireMotEtat();
    __asm__ volatile("stmxcsr %0" : "=m"(s.mxcsr));
    return s;
}

// Flags cleared first, so an unmasked exception cannot fire on the load.
inline void SetX87Control(std::uint16_t control) {
    calc::EffacerDrapeauxX87();
    calc::EcrireMotControle(control);
}

inline constexpr std::uint16_t kX87Flags = calc::kDrapeauxX87;

}  // namespace fuzzcheck
