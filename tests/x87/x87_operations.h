// The x87 itself doing what the extended type does, on the same operands: the
// witness the type is checked against on x86-64 (differential test, fuzz
// target, benchmark). Each operation runs in one block of assembly that
// clears the flags, puts the default control word in place (0x037F: every
// exception masked, 64-bit precision, rounding to nearest), computes from
// memory to memory, reads the status word and gives the caller's control
// word back; so the compiler cannot move any of it across the settings.
#pragma once

#if !defined(__x86_64__)
#error "x87_operations.h is for x86-64 only"
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "extended.h"

namespace x87 {

using calc::Extended;
using calc::Faults;

// Flags compared with the type's faults: invalid, zero divide, overflow,
// underflow, inexact. The denormal-operand flag (0x02) is not a fault of the
// type: the engine's settings never trap on it, and no result depends on it.
inline constexpr Faults kComparedFaults = 0x3D;

struct Output {
    Extended value;
    Faults faults;
};

struct Value80 {
    std::uint64_t significand;
    std::uint16_t signExponent;
};

inline Value80 ToMemory(Extended x) {
    return {x.Significand(), static_cast<std::uint16_t>(x.Exponent() | (x.Negative() ? 0x8000 : 0))};
}

inline Extended FromMemory(const Value80& v) {
    return Extended::FromFields((v.signExponent & 0x8000) != 0, static_cast<std::uint16_t>(v.signExponent & 0x7FFF),
                            v.significand);
}

inline long double ToLongDouble(Extended x) {
    const Value80 v = ToMemory(x);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v.significand, 8);
    std::memcpy(bytes + 8, &v.signExponent, 2);
    long double r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

inline Extended FromLongDouble(long double x) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    Value80 v;
    std::memcpy(&v.significand, bytes, 8);
    std::memcpy(&v.signExponent, bytes + 8, 2);
    return FromMemory(v);
}

// "-0x7fff:c000000000000000": the fields as stored, readable for any encoding.
inline std::string FromFields(Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%s0x%04x:%016llx", x.Negative() ? "-" : "+", static_cast<unsigned>(x.Exponent()),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

#define X87_BEFORE "fnstcw %[saved]\n\tfnclex\n\tfldcw %[defaultWord]\n\t"
#define X87_AFTER "fnstsw %[state]\n\tfldcw %[saved]\n\t"
#define X87_STACK "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"

namespace detail {
inline const std::uint16_t kControlWord = 0x037F;
}

enum class Operation { Plus, Minus, Times, Div };

inline Output Binary(Operation op, Extended a, Extended b) {
    const Value80 x = ToMemory(a), y = ToMemory(b);
    Value80 r;
    std::uint16_t state, saved;
    // st(0) = a, st(1) = b, then st(0) = st(0) op st(1).
    switch (op) {
    case Operation::Plus:
        __asm__ volatile(X87_BEFORE "fldt %[y]\n\tfldt %[x]\n\tfadd %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_AFTER
                         : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                         : [x] "m"(x), [y] "m"(y), [defaultWord] "m"(detail::kControlWord)
                         : X87_STACK);
        break;
    case Operation::Minus:
        __asm__ volatile(X87_BEFORE "fldt %[y]\n\tfldt %[x]\n\tfsub %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_AFTER
                         : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                         : [x] "m"(x), [y] "m"(y), [defaultWord] "m"(detail::kControlWord)
                         : X87_STACK);
        break;
    case Operation::Times:
        __asm__ volatile(X87_BEFORE "fldt %[y]\n\tfldt %[x]\n\tfmul %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_AFTER
                         : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                         : [x] "m"(x), [y] "m"(y), [defaultWord] "m"(detail::kControlWord)
                         : X87_STACK);
        break;
    case Operation::Div:
        __asm__ volatile(X87_BEFORE "fldt %[y]\n\tfldt %[x]\n\tfdiv %%st(1), %%st\n\tfstpt %[r]\n\tfstp %%st(0)\n\t" X87_AFTER
                         : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                         : [x] "m"(x), [y] "m"(y), [defaultWord] "m"(detail::kControlWord)
                         : X87_STACK);
        break;
    }
    return {FromMemory(r), static_cast<Faults>(state & kComparedFaults)};
}

// frndint
inline Output RoundToInteger(Extended a) {
    const Value80 x = ToMemory(a);
    Value80 r;
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fldt %[x]\n\tfrndint\n\tfstpt %[r]\n\t" X87_AFTER
                     : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(x), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    return {FromMemory(r), static_cast<Faults>(state & kComparedFaults)};
}

// fchs
inline Output Negate(Extended a) {
    const Value80 x = ToMemory(a);
    Value80 r;
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fldt %[x]\n\tfchs\n\tfstpt %[r]\n\t" X87_AFTER
                     : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(x), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    return {FromMemory(r), static_cast<Faults>(state & kComparedFaults)};
}

struct DoubleOutput {
    std::uint64_t bits;
    Faults faults;
};

// fstp m64
inline DoubleOutput ToDouble(Extended a) {
    const Value80 x = ToMemory(a);
    std::uint64_t r;
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fldt %[x]\n\tfstpl %[r]\n\t" X87_AFTER
                     : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(x), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    return {r, static_cast<Faults>(state & kComparedFaults)};
}

// fld m64
inline Output FromDouble(std::uint64_t bits) {
    Value80 r;
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fldl %[x]\n\tfstpt %[r]\n\t" X87_AFTER
                     : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(bits), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    return {FromMemory(r), static_cast<Faults>(state & kComparedFaults)};
}

// fild m64
inline Output FromInteger(std::int64_t n) {
    Value80 r;
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fildq %[x]\n\tfstpt %[r]\n\t" X87_AFTER
                     : [r] "=m"(r), [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(n), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    return {FromMemory(r), static_cast<Faults>(state & kComparedFaults)};
}

enum class Order { Less, Equal, Greater, Unordered };

struct ComparisonOutput {
    Order order;
    Faults faults;
};

// fucompp: a against b, condition codes C3 (0x4000), C2 (0x400), C0 (0x100).
inline ComparisonOutput Compare(Extended a, Extended b) {
    const Value80 x = ToMemory(a), y = ToMemory(b);
    std::uint16_t state, saved;
    __asm__ volatile(X87_BEFORE "fldt %[y]\n\tfldt %[x]\n\tfucompp\n\t" X87_AFTER
                     : [state] "=m"(state), [saved] "=m"(saved)
                     : [x] "m"(x), [y] "m"(y), [defaultWord] "m"(detail::kControlWord)
                     : X87_STACK);
    const auto faults = static_cast<Faults>(state & kComparedFaults);
    switch (state & 0x4500) {
    case 0x0000: return {Order::Greater, faults};
    case 0x0100: return {Order::Less, faults};
    case 0x4000: return {Order::Equal, faults};
    default: return {Order::Unordered, faults};
    }
}

#undef X87_BEFORE
#undef X87_AFTER
#undef X87_STACK

}  // namespace x87
