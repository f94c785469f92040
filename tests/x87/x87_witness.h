// The x87 and SSE control and status registers, for tests only. The engine
// never uses the x87: on x86-64 the tests keep it as a witness, setting a
// caller's control word around a call to show that no result depends on it
// and that nothing is left behind.
#pragma once

#if !defined(__x86_64__) && !defined(__i386__)
#error "x87_witness.h is for x86 and x86-64 only"
#endif

#include <cstdint>

namespace x87 {

inline constexpr std::uint16_t kDefaultControlWord = 0x037F;  // all masked, 64-bit, nearest

// The exception flags, stack fault and error summary of the status word.
inline constexpr std::uint16_t kFlags = 0x00FF;

inline std::uint16_t ReadControlWord() {
    std::uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

inline void WriteControlWord(std::uint16_t cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

inline std::uint16_t ReadStatusWord() {
    std::uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=a"(sw));
    return sw;
}

inline void ClearFlags() { __asm__ volatile("fnclex"); }

inline std::uint32_t ReadMxcsr() {
    std::uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

}  // namespace x87
