#include "extended_nan.h"

namespace calc::detail {

namespace {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// Unnormals, pseudo-infinities and pseudo-NaNs: integer bit clear under a
// nonzero exponent field. The x87 takes none of them as an operand.
constexpr bool IsUnsupported(Extended x) { return x.Exponent() != 0 && (x.Significand() & Extended::kIntegerBit) == 0; }

// A NaN the x87 accepts: all-ones field, integer bit set, fraction nonzero.
constexpr bool IsTrueNan(Extended x) {
    return x.Exponent() == Extended::kMaxExponent && (x.Significand() & Extended::kIntegerBit) &&
           x.Significand() != Extended::kIntegerBit;
}

constexpr bool IsSignaling(Extended x) { return (x.Significand() & kQuietBit) == 0; }

constexpr Extended MakeQuiet(Extended x) {
    return Extended::FromFields(x.Negative(), Extended::kMaxExponent, x.Significand() | Extended::kIntegerBit | kQuietBit);
}

// A true NaN propagates, made quiet (of two, a quiet one over a signalling
// one, else the one with the larger significand, the positive one on a tie);
// a signalling one or a refused encoding raises invalid, a refused encoding
// giving the default NaN.
Result Propagate(Extended a, Extended b, bool binary) {
    if (IsUnsupported(a) || (binary && IsUnsupported(b))) return {kIndefinite, kFaultInvalid};
    const bool na = IsTrueNan(a), nb = binary && IsTrueNan(b);
    Faults faults = 0;
    if ((na && IsSignaling(a)) || (nb && IsSignaling(b))) faults = kFaultInvalid;
    Extended chosen = a;
    if (na && nb && IsSignaling(a) != IsSignaling(b)) {
        // A quiet NaN wins over a signalling one, whatever their significands.
        chosen = IsSignaling(a) ? b : a;
    } else if (na && nb) {
        const std::uint64_t ma = MakeQuiet(a).Significand();
        const std::uint64_t mb = MakeQuiet(b).Significand();
        if (mb > ma || (mb == ma && !b.Negative())) chosen = b;
    } else if (nb) {
        chosen = b;
    }
    return {MakeQuiet(chosen), faults};
}

}  // namespace

Result PropagateNan(Extended a, Extended b) { return Propagate(a, b, true); }

Result PropagateNan(Extended a) { return Propagate(a, a, false); }

double NanToDouble(Extended x, Faults& faults) {
    const Result n = PropagateNan(x);
    faults = n.faults;
    const std::uint64_t sign = n.value.Negative() ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t fraction = (n.value.Significand() >> 11) & ((std::uint64_t{1} << 52) - 1);
    return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | fraction);
}

}  // namespace calc::detail
