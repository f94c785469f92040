/*
 * Computes on extended numbers through their integer significands, returning each value together
 * with the faults it raised. The operations settle NaNs first, then infinities, then zeros, so the
 * significand kernels in detail receive only finite, nonzero operands, unpacked into sign, biased
 * exponent field and 64-bit significand. Bits below the significand travel in a second word whose
 * lowest bit is sticky: it records that something nonzero was lost further down, which rounding to
 * nearest needs to tell an exact half from slightly more.
 */
#include "extended.h"

#include <limits>
#include <utility>

#include "extended_nan.h"

namespace calc {

namespace detail {

// Takes a significand right-aligned in `precision` bits, with `extra` as the fraction below it,
// and a field of 0 or less. It shifts right to the fixed subnormal exponent and rounds there,
// once. With field -2 the shift is 3: low bits 1011 leave 1, and the dropped 011 is 0.375 of a
// step, so it rounds down, inexact.
Rounded RoundSubnormal(int precision, int field, std::uint64_t sig, std::uint64_t extra) {
    // Tiny after rounding: rounded to `precision` bits with an unbounded
    // exponent, the value would still be below the smallest normal. Only an
    // all-ones significand rounding up reaches it from field 0.
    const std::uint64_t allOnes = ~std::uint64_t{0} >> (64 - precision);
    // Exactly half counts as well: all-ones is odd, so a tie goes up to the even neighbour.
    const bool roundsUpUnbounded = sig == allOnes && extra >= Extended::kIntegerBit;
    const bool tiny = field < 0 || !roundsUpUnbounded;
    const int shift = 1 - field;  // >= 1
    const std::uint64_t sticky = extra != 0 ? 1 : 0;
    if (shift < 64) {
        extra = (sig << (64 - shift)) | sticky;
        sig >>= shift;
    } else if (shift == 64) {
        // A case of its own because shifting a 64-bit value by 64 is undefined.
        extra = sig | sticky;
        sig = 0;
    } else {
        // Less than half of the smallest step remains, so any nonzero `extra` below half rounds it
        // to zero.
        extra = 1;  // sig is nonzero
        sig = 0;
    }
    Faults faults = extra != 0 ? kFaultInexact : Faults{0};
    if (RoundsUpToNearest(sig, extra)) ++sig;
    // An exact subnormal is not an underflow; only one that lost bits is.
    if (tiny && faults) faults |= kFaultUnderflow;
    // A carry into the integer bit makes it the smallest normal.
    const std::uint64_t head = std::uint64_t{1} << (precision - 1);
    return {(sig & head) ? 1 : 0, sig, faults};
}

}  // namespace detail

namespace {

using u128 = Uint128;
using detail::Unpacked;
using detail::Unpack;
using detail::kIndefinite;

// Both operands finite; b's sign already flipped for a subtraction.
Result AddFinite(Extended a, Extended b) {
    Unpacked x = Unpack(a), y = Unpack(b);
    // Only -0 + -0 gives -0; mixed signs give +0.
    if (x.zero && y.zero) return {Extended::FromFields(x.negative && y.negative, 0, 0), 0};
    if (y.zero) return RoundAndPack(x.negative, x.field, x.sig, 0);
    if (x.zero) return RoundAndPack(y.negative, y.field, y.sig, 0);
    // Keeps the subtraction below from going negative and makes x's sign the result's.
    if (y.field > x.field || (y.field == x.field && y.sig > x.sig)) std::swap(x, y);  // |x| >= |y|
    const int gap = x.field - y.field;
    const u128 larger = static_cast<u128>(x.sig) << 64;
    u128 smaller;
    if (gap == 0) {
        smaller = static_cast<u128>(y.sig) << 64;
    } else if (gap < 128) {
        const u128 full = static_cast<u128>(y.sig) << 64;
        smaller = full >> gap;
        // Happens only for gaps above 64, as the low 64 bits start out zero.
        if ((smaller << gap) != full) smaller |= 1;  // sticky
    } else {
        // Too far below to reach the 128 bits, but nonzero, so it survives as the sticky bit
        // alone.
        smaller = 1;
    }
    int field = x.field;
    u128 sum;
    if (x.negative == y.negative) {
        sum = larger + smaller;
        // Unsigned wrap-around reveals the carry. For 1.5 + 1.5 the top digits C + C wrap to 8;
        // halving and setting bit 127 gives C again, which one field higher is 3.
        if (sum < larger) {  // carry out of bit 127
            const bool lost = (sum & 1) != 0;
            sum = (sum >> 1) | (static_cast<u128>(1) << 127) | (lost ? 1 : 0);
            ++field;
        }
    } else {
        sum = larger - smaller;
        if (sum == 0) return {Extended(), 0};  // x - x is +0 when rounding to nearest
        const std::uint64_t high = High(sum);
        // Brings the leading one back to bit 127: 1.5 - 1.25 leaves top digit 2, shifted by 2 to 8
        // with the field down 2, which is 0.25.
        const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sum));
        // With gap >= 2 at most one place is lost and the sticky bit stays
        // below; with gap <= 1 nothing was shifted out.
        sum <<= shift;
        field -= shift;
    }
    return RoundAndPack(x.negative, field, High(sum), static_cast<std::uint64_t>(sum));
}

Result AddSigned(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return detail::PropagateNan(a, b);
    if (a.IsInfinite() || b.IsInfinite()) {
        // Infinities of opposite sign have no meaningful sum.
        if (a.IsInfinite() && b.IsInfinite() && a.Negative() != b.Negative()) return {kIndefinite, kFaultInvalid};
        return {a.IsInfinite() ? a : b, 0};
    }
    return AddFinite(a, b);
}

}  // namespace

int Extended::BinaryExponent() const { return Unpack(*this).field - kBias; }

Result AddGeneral(Extended a, Extended b) { return AddSigned(a, b); }

Result Subtract(Extended a, Extended b) {
    // Tested before b is negated, so a NaN is passed on with its own sign.
    if (a.IsNan() || b.IsNan()) return detail::PropagateNan(a, b);
    return AddSigned(a, -b);
}

Result MultiplyGeneral(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return detail::PropagateNan(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero()) return {kIndefinite, kFaultInvalid};
        return {detail::Infinity(negative), 0};
    }
    const Unpacked x = Unpack(a), y = Unpack(b);
    if (x.zero || y.zero) return {Extended::FromFields(negative, 0, 0), 0};
    // Both fields include the bias, so one is taken off: for 2 x 4, (bias + 1) + (bias + 2) - bias
    // is bias + 3, the field of 8.
    return detail::MultiplySignificands(negative, x.field + y.field - Extended::kBias, x.sig, y.sig);
}

Result DivideGeneral(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return detail::PropagateNan(a, b);
    const bool negative = a.Negative() != b.Negative();
    // Comes before the test for a zero divisor: infinity / 0 is infinity without a fault.
    if (a.IsInfinite()) {
        if (b.IsInfinite()) return {kIndefinite, kFaultInvalid};
        return {detail::Infinity(negative), 0};
    }
    if (b.IsInfinite()) return {Extended::FromFields(negative, 0, 0), 0};
    const Unpacked x = Unpack(a), y = Unpack(b);
    if (y.zero) {
        if (x.zero) return {kIndefinite, kFaultInvalid};
        return {detail::Infinity(negative), kFaultDivideByZero};
    }
    if (x.zero) return {Extended::FromFields(negative, 0, 0), 0};
    return detail::DivideSignificands(negative, x.field - y.field + Extended::kBias, x.sig, y.sig);
}

Result RoundToIntegerGeneral(Extended x) {
    if (x.IsNan()) return detail::PropagateNan(x);
    if (x.IsInfinite()) return {x, 0};
    const Unpacked d = Unpack(x);
    const int e = d.field - Extended::kBias;
    // From 2^63 on, the significand's last bit is worth at least 1, so the value is already whole.
    if (d.zero || e >= 63) return {x, 0};
    // Below one half, it rounds to a zero of the same sign; from one half up it could become 1 and
    // needs real rounding.
    if (e < -1) return {Extended::FromFields(d.negative, 0, 0), kFaultInexact};
    return detail::RoundSignificandToInteger(d.negative, e, d.sig);
}

// Drops the fraction and the sign: for 2.75, e is 1 and the shift of 62 keeps the top bits 10,
// which is 2. The magnitude must be finite and below 2^64, or the shift count goes negative.
std::uint64_t ToUnsigned(Extended x) {
    const Unpacked d = Unpack(x);
    const int e = d.field - Extended::kBias;
    if (d.zero || e < 0) return 0;
    return d.sig >> (63 - e);
}

double ToDoubleGeneral(Extended x, Faults* faults) {
    Faults f = 0;
    double d;
    if (x.IsNan()) {
        d = detail::NanToDouble(x, f);
    } else if (x.IsInfinite()) {
        d = x.Negative() ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    } else {
        const Unpacked u = Unpack(x);
        // Returns directly, handing over the caller's pointer; the local faults serve only the
        // other cases.
        if (!u.zero) return detail::RoundToDouble(u.negative, u.field, u.sig, 0, faults);
        d = x.Negative() ? -0.0 : 0.0;
    }
    if (faults) *faults = f;
    return d;
}

}  // namespace calc
