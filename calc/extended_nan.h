// The x87's rules for the encodings that are not plain numbers: the NaN an
// operation returns and the faults it raises for it, the default NaN, the
// encodings the x87 refuses as operands (unnormals, pseudo-infinities,
// pseudo-NaNs), and how denormals and pseudo-denormals scale. The
// arithmetic asks here rather than spelling these rules itself.
#pragma once

#include <bit>
#include <cstdint>

#include "extended.h"

namespace calc::detail {

// The default NaN (the x87's "real indefinite"): what an invalid operation
// without a NaN operand returns.
inline constexpr Extended kIndefinite = Extended::FromFields(true, Extended::kMaxExponent, 0xC000000000000000);

constexpr Extended Infinity(bool negative) { return Extended::FromFields(negative, Extended::kMaxExponent, Extended::kIntegerBit); }

// A finite operand taken apart: its value is sig * 2^(field - kBias - 63),
// sig normalised (integer bit set) unless the value is zero, field the
// exponent field it would have with an unbounded exponent (<= 0 for a
// denormal).
struct Unpacked {
    bool negative;
    bool zero;
    int field;
    std::uint64_t sig;
};

constexpr Unpacked Unpack(Extended x) {
    const bool negative = x.Negative();
    const std::uint64_t sig = x.Significand();
    if (x.Exponent() != 0) return {negative, false, x.Exponent(), sig};
    if (sig == 0) return {negative, true, 0, 0};
    // Denormals and pseudo-denormals (integer bit set under field 0): field 0
    // scales like field 1.
    const int shift = std::countl_zero(sig);
    return {negative, false, 1 - shift, sig << shift};
}

// An operation on NaN operands or on encodings the x87 refuses (any operand
// for which IsNan() holds): the result and the faults.
Result PropagateNan(Extended a, Extended b);
Result PropagateNan(Extended a);

// A NaN operand narrowed to a double: the propagated NaN's top 52 fraction
// bits; a signalling NaN or a refused encoding raises invalid.
double NanToDouble(Extended x, Faults& faults);

}  // namespace calc::detail
