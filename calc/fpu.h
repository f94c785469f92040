// The few places where the program touches the x87 and SSE control state.
// Floating-point faults are detected by explicit tests, never by traps, so
// the program's defaults are the C library's: everything masked, round to
// nearest, 64-bit significand on the x87.
#pragma once

#include <cstdint>

namespace calc {

inline constexpr std::uint16_t kControleParDefaut = 0x037F;  // x87: all masked, 64-bit, nearest

inline std::uint16_t LireMotControle() {
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

inline void EcrireMotControle(std::uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

inline std::uint16_t LireMotEtat() {
    std::uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=a"(sw));
    return sw;
}

// The exception flags, stack fault and error summary of the status word.
inline constexpr std::uint16_t kDrapeauxX87 = 0x00FF;

inline void EffacerDrapeauxX87() { __asm__ volatile("fnclex"); }

// fnclex is slow on some processors, far slower than reading the status
// word, and most calls find nothing pending.
inline void EffacerDrapeauxEnAttente() {
    if (LireMotEtat() & kDrapeauxX87) EffacerDrapeauxX87();
}

// While alive: all exceptions masked, nearest, 64-bit significand. On leaving
// (return or throw) the x87 flags are cleared and the caller's word is back.
class ConversionFpuScope {
public:
    ConversionFpuScope() : saved_(LireMotControle()) {
        if (saved_ != kControleParDefaut) EcrireMotControle(kControleParDefaut);
    }
    ~ConversionFpuScope() {
        // Flags first, so that a caller's unmasked exception cannot fire on the load.
        EffacerDrapeauxEnAttente();
        if (saved_ != kControleParDefaut) EcrireMotControle(saved_);
    }
    ConversionFpuScope(const ConversionFpuScope&) = delete;
    ConversionFpuScope& operator=(const ConversionFpuScope&) = delete;

private:
    std::uint16_t saved_;
};

// Puts the program's defaults back with every pending flag cleared (x87 and SSE).
void RetablirEnvironnementFlottant();

// True when the control settings are the program's defaults and none of the
// three faults that count (invalid, zero divide, overflow) is pending.
bool EnvironnementFlottantParDefaut();

}  // namespace calc
