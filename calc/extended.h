// The extended format both conversions and every "=" result are computed in:
// a sign, a 15-bit biased exponent and a 64-bit significand whose integer bit
// is stored, with the arithmetic of the x87 at 64-bit precision, rounding to
// nearest with ties to even. It is computed in integers, so every processor
// and every compiler gives the same bits, and no operation reads or leaves
// any hardware floating-point state: each one reports its faults in what it
// returns.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "uint128.h"

namespace calc {

// The faults an operation can raise, with the bit values of the x87 status
// word's exception flags.
using Faults = std::uint8_t;
inline constexpr Faults kFaultInvalid = 0x01;
inline constexpr Faults kFaultDivideByZero = 0x04;
inline constexpr Faults kFaultOverflow = 0x08;
inline constexpr Faults kFaultUnderflow = 0x10;  // tiny and inexact
inline constexpr Faults kFaultInexact = 0x20;

class Extended {
public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxExponent = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    constexpr Extended() = default;  // +0

    // Every double is an extended value: exact.
    constexpr Extended(double d) { *this = FromDouble(d); }  // NOLINT: implicit on purpose

    // Any encoding, as the x87 would hold it in memory.
    static constexpr Extended FromFields(bool negative, std::uint16_t exponent, std::uint64_t significand) {
        Extended v;
        v.signExponent_ = static_cast<std::uint16_t>((exponent & kMaxExponent) | (negative ? 0x8000 : 0));
        v.significand_ = significand;
        return v;
    }
    static constexpr Extended FromDouble(double d);
    // Exact: every 64-bit integer fits the significand.
    static constexpr Extended FromUnsigned(std::uint64_t n);
    static constexpr Extended FromInteger(std::int64_t n);

    constexpr bool Negative() const { return (signExponent_ & 0x8000) != 0; }
    constexpr std::uint16_t Exponent() const { return signExponent_ & kMaxExponent; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool IsZero() const { return Exponent() == 0 && significand_ == 0; }
    // Neither an infinity, a NaN nor an encoding the x87 refuses as an operand.
    constexpr bool IsFinite() const {
        return Exponent() == 0 || (Exponent() != kMaxExponent && (significand_ & kIntegerBit));
    }
    constexpr bool IsInfinite() const { return Exponent() == kMaxExponent && significand_ == kIntegerBit; }
    // NaNs, and the encodings the x87 refuses (pseudo-infinities and
    // pseudo-NaNs, unnormals): anything an operation turns into a NaN.
    constexpr bool IsNan() const { return !IsFinite() && !IsInfinite(); }

    // The exponent e with 2^e <= |x| < 2^(e+1), for a finite nonzero x.
    int BinaryExponent() const;

    constexpr friend Extended operator-(Extended x) {
        x.signExponent_ ^= 0x8000;
        return x;
    }
    constexpr friend Extended Abs(Extended x) {
        x.signExponent_ &= kMaxExponent;
        return x;
    }

    friend constexpr bool operator==(Extended a, Extended b) { return Compare(a, b) == 0; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) { return Compare(a, b); }

    // Identical encodings, unlike ==, which has +0 == -0 and NaN != NaN.
    constexpr bool SameBits(Extended o) const {
        return significand_ == o.significand_ && signExponent_ == o.signExponent_;
    }

private:
    static constexpr std::partial_ordering Compare(Extended a, Extended b);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// The result of an operation and the faults it raised.
struct Result {
    Extended value;
    Faults faults = 0;
};

inline Result Add(Extended a, Extended b);
Result Subtract(Extended a, Extended b);
inline Result Multiply(Extended a, Extended b);
inline Result Divide(Extended a, Extended b);

// The one rounding every operation ends with: the exact value
// (sig + extra / 2^64) * 2^(field - kBias - 63) rounded to nearest, ties to
// even, and packed, with the faults as the x87 raises them. The significand
// `sig` has its leading bit set. `extra` holds the bits below it, its top
// bit weighing one half of the last place of `sig`; its lowest bit may also
// stand for everything nonzero further down. `field` is the exponent field
// the value would have with an unbounded exponent: at kMaxExponent or above
// the value overflows to infinity; below 1 it is denormalised and rounded
// once (gradual underflow), tininess being judged after rounding.
inline Result RoundAndPack(bool negative, int field, std::uint64_t sig, std::uint64_t extra);

// The nearest integer, ties to even (the x87's frndint).
inline Result RoundToInteger(Extended x);

// x rounded to the nearest double: gradual underflow, and infinity with an
// overflow from the halfway point between the largest double and 2^1024 on
// (|x| >= DBL_MAX + half an ulp). A NaN gives a NaN.
inline double ToDouble(Extended x, Faults* faults = nullptr);

// The general routines behind the inline versions, for every class of
// operand: those take the common ones (normal operands) themselves, whatever
// the range of the result, and hand the others over.
Result AddGeneral(Extended a, Extended b);
Result MultiplyGeneral(Extended a, Extended b);
Result DivideGeneral(Extended a, Extended b);
Result RoundToIntegerGeneral(Extended x);
double ToDoubleGeneral(Extended x, Faults* faults);

// For a finite x with 0 <= x < 2^64 that is an integer: its value.
std::uint64_t ToUnsigned(Extended x);

inline Extended operator+(Extended a, Extended b) { return Add(a, b).value; }
inline Extended operator-(Extended a, Extended b) { return Subtract(a, b).value; }
inline Extended operator*(Extended a, Extended b) { return Multiply(a, b).value; }
inline Extended operator/(Extended a, Extended b) { return Divide(a, b).value; }
inline Extended& operator+=(Extended& a, Extended b) { return a = a + b; }
inline Extended& operator-=(Extended& a, Extended b) { return a = a - b; }
inline Extended& operator*=(Extended& a, Extended b) { return a = a * b; }
inline Extended& operator/=(Extended& a, Extended b) { return a = a / b; }

// ---------------------------------------------------------------------------

namespace detail {

// A normal encoding: exponent field neither 0 nor all ones, integer bit set.
constexpr bool IsNormal(Extended x) {
    return x.Exponent() - 1u < Extended::kMaxExponent - 1u && (x.Significand() & Extended::kIntegerBit) != 0;
}

// Round to nearest, ties to even: whether the bits kept, `sig`, go up by one
// in their last place for the bits dropped below them, `remainder`, whose
// top bit weighs one half of that place.
constexpr bool RoundsUpToNearest(std::uint64_t sig, std::uint64_t remainder) {
    return remainder > Extended::kIntegerBit || (remainder == Extended::kIntegerBit && (sig & 1) != 0);
}

// The remainder of a division by d (0 <= remainder < d) as the bits below the
// quotient: exactly one half when it is half of d, above or below one half
// as it is, and nonzero whenever it is.
constexpr std::uint64_t ExtraFromRemainder(std::uint64_t remainder, std::uint64_t d) {
    if (remainder == 0) return 0;
    const std::uint64_t complement = d - remainder;
    return remainder > complement ? Extended::kIntegerBit | 1 : remainder == complement ? Extended::kIntegerBit : 1;
}

// A value rounded to a binary format: its exponent field (0 for a denormal
// or zero), its significand with the integer bit at the format's top place,
// and the faults of the rounding.
struct Rounded {
    int field;
    std::uint64_t sig;
    Faults faults;
};

// The part of RoundToFormat below the normal range, out of line: the
// significand of `precision` bits (leading bit set) and the bits below it
// denormalised to field 1 and rounded once.
Rounded RoundSubnormal(int precision, int field, std::uint64_t sig, std::uint64_t extra);

// (sig + extra / 2^64) * 2^(field - bias - 63), sig with its leading bit set,
// rounded to P bits of significand in a format whose normal numbers have
// fields 1..FieldMax - 1: the extended format itself (P = 64) and the double
// an operand is narrowed to (P = 53).
template <int P, int FieldMax>
inline Rounded RoundToFormat(int field, std::uint64_t sig, std::uint64_t extra) {
    static_assert(P >= 2 && P <= 64);
    constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << (P - 1);
    if constexpr (P < 64) {
        extra = (sig << P) | std::uint64_t{extra != 0};
        sig >>= 64 - P;
    }
    if (field < 1) [[unlikely]]
        return RoundSubnormal(P, field, sig, extra);
    const Faults faults = extra != 0 ? kFaultInexact : Faults{0};
    if (RoundsUpToNearest(sig, extra) && ++sig == kLeadingBit << 1) {  // for P = 64, a carry out wraps to 0
        sig = kLeadingBit;
        ++field;
    }
    if (field >= FieldMax) [[unlikely]]
        return {FieldMax, kLeadingBit, static_cast<Faults>(kFaultOverflow | kFaultInexact)};
    return {field, sig, faults};
}

// The product of two normalised significands under the sum of their fields,
// field = field(a) + field(b) - kBias (fields of denormal operands <= 0).
inline Result MultiplySignificands(bool negative, int field, std::uint64_t sa, std::uint64_t sb) {
    const Large product = Product(sa, sb);
    std::uint64_t sig = product.high;
    std::uint64_t extra = product.low;
    if (sig & Extended::kIntegerBit) {
        ++field;
    } else {
        sig = (sig << 1) | (extra >> 63);
        extra <<= 1;
    }
    return RoundAndPack(negative, field, sig, extra);
}

// The numerator of a division of two normalised significands sa / sb, placed
// so that the quotient has exactly 64 bits (its high word is below sb); the
// quotient's exponent field, field = field(a) - field(b) + kBias, goes down
// by one when sa < sb. Both ways of dividing (Divide's and FixedDivisor's)
// start from it.
constexpr Large PlaceNumerator(int& field, std::uint64_t sa, std::uint64_t sb) {
    Large numerator{sa >> 1, sa << 63};
    if (sa < sb) {
        numerator = {sa, 0};
        --field;
    }
    return numerator;
}

// The quotient of two normalised significands, field as for PlaceNumerator;
// the remainder decides the rounding.
inline Result DivideSignificands(bool negative, int field, std::uint64_t sa, std::uint64_t sb) {
    const QuotientRemainder q = Quotient(PlaceNumerator(field, sa, sb), sb);
    return RoundAndPack(negative, field, q.quotient, ExtraFromRemainder(q.remainder, sb));
}

// sig * 2^(e - 63), for -1 <= e <= 62 and sig with its leading bit set,
// rounded to an integer.
inline Result RoundSignificandToInteger(bool negative, int e, std::uint64_t sig) {
    const int shift = 63 - e;  // 1..64
    std::uint64_t integer = shift == 64 ? 0 : sig >> shift;
    const std::uint64_t fraction = sig << (64 - shift);
    if (RoundsUpToNearest(integer, fraction)) ++integer;  // integer < 2^63: no carry out
    const Faults faults = fraction != 0 ? kFaultInexact : Faults{0};
    if (integer == 0) return {Extended::FromFields(negative, 0, 0), faults};
    const Extended v = Extended::FromUnsigned(integer);
    return {negative ? -v : v, faults};
}

// The exact value (sig + extra / 2^64) * 2^(field - kBias - 63) rounded to
// a double, as RoundAndPack has it: the significand `sig` with its leading
// bit set, `field` the exponent field of the extended format.
inline double RoundToDouble(bool negative, int field, std::uint64_t sig, std::uint64_t extra, Faults* faults) {
    const Rounded r = RoundToFormat<53, 0x7FF>(field - Extended::kBias + 1023, sig, extra);
    if (faults) *faults = r.faults;
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    // A denormal that rounded up to 2^-1022 has its field 1 in r.field.
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(r.field) << 52) |
                                 (r.sig & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace detail

inline Result RoundAndPack(bool negative, int field, std::uint64_t sig, std::uint64_t extra) {
    const detail::Rounded r = detail::RoundToFormat<64, Extended::kMaxExponent>(field, sig, extra);
    return {Extended::FromFields(negative, static_cast<std::uint16_t>(r.field), r.sig), r.faults};
}

inline Result Add(Extended a, Extended b) {
    // Two normals of one sign: the larger's significand plus the smaller's
    // shifted right, the bits shifted out kept below for the rounding.
    if (detail::IsNormal(a) && detail::IsNormal(b) && a.Negative() == b.Negative()) {
        if (b.Exponent() > a.Exponent() || (b.Exponent() == a.Exponent() && b.Significand() > a.Significand())) {
            const Extended t = a;
            a = b;
            b = t;
        }
        const int gap = a.Exponent() - b.Exponent();
        std::uint64_t sig = a.Significand();
        std::uint64_t extra;
        if (gap == 0) {
            extra = 0;
            sig += b.Significand();  // always carries: both have the integer bit
        } else if (gap < 64) {
            extra = b.Significand() << (64 - gap);
            sig += b.Significand() >> gap;
        } else {
            // At 64 places the whole significand lies below; further down it
            // only counts as below one half and nonzero.
            extra = gap == 64 ? b.Significand() : 1;
        }
        int field = a.Exponent();
        if (sig < a.Significand() || gap == 0) {  // a carry out of bit 63
            extra = (sig << 63) | (extra >> 1) | (extra & 1);
            sig = (sig >> 1) | Extended::kIntegerBit;
            ++field;
        }
        return RoundAndPack(a.Negative(), field, sig, extra);
    }
    return AddGeneral(a, b);
}

inline Result Multiply(Extended a, Extended b) {
    if (detail::IsNormal(a) && detail::IsNormal(b))
        return detail::MultiplySignificands(a.Negative() != b.Negative(),
                                               a.Exponent() + b.Exponent() - Extended::kBias, a.Significand(),
                                               b.Significand());
    return MultiplyGeneral(a, b);
}

inline Result Divide(Extended a, Extended b) {
    if (detail::IsNormal(a) && detail::IsNormal(b))
        return detail::DivideSignificands(a.Negative() != b.Negative(),
                                            a.Exponent() - b.Exponent() + Extended::kBias, a.Significand(),
                                            b.Significand());
    return DivideGeneral(a, b);
}

// A divisor known in advance, with its reciprocal, so that dividing by it
// runs on multiplications (Moller and Granlund's division by an invariant
// integer); the quotients are the same bits and faults as Divide's.
class FixedDivisor {
public:
    constexpr explicit FixedDivisor(Extended d)
        : d_(d),
          // floor((2^128 - 1) / sig) - 2^64, for a significand with its top bit set.
          // (2^128 - 1 - 2^64 * sig) / sig, whose numerator's high word ~sig is below sig.
          inverse_(detail::IsNormal(d) ? Quotient({~d.Significand(), ~std::uint64_t{0}}, d.Significand()).quotient
                                        : 0) {}
    constexpr Extended Value() const { return d_; }

    friend inline Result Divide(Extended a, const FixedDivisor& b) {
        const Extended d = b.d_;
        if (detail::IsNormal(a) && detail::IsNormal(d)) {
            const std::uint64_t sb = d.Significand();
            int field = a.Exponent() - d.Exponent() + Extended::kBias;
            const Large numerator = detail::PlaceNumerator(field, a.Significand(), sb);
            const std::uint64_t high = numerator.high, low = numerator.low;
            const Uint128 estimation = ToUint128(Product(b.inverse_, high)) + ((Uint128(high) << 64) | low);
            std::uint64_t sig = High(estimation) + 1;
            std::uint64_t remainder = low - sig * sb;
            if (remainder > static_cast<std::uint64_t>(estimation)) {
                --sig;
                remainder += sb;
            }
            if (remainder >= sb) {
                ++sig;
                remainder -= sb;
            }
            return RoundAndPack(a.Negative() != d.Negative(), field, sig, detail::ExtraFromRemainder(remainder, sb));
        }
        return DivideGeneral(a, d);
    }

private:
    Extended d_;
    std::uint64_t inverse_;
};

inline Result RoundToInteger(Extended x) {
    const int e = x.Exponent() - Extended::kBias;
    if (e >= -1 && e < 63 && (x.Significand() & Extended::kIntegerBit))
        return detail::RoundSignificandToInteger(x.Negative(), e, x.Significand());
    return RoundToIntegerGeneral(x);
}

inline double ToDouble(Extended x, Faults* faults) {
    if (detail::IsNormal(x)) return detail::RoundToDouble(x.Negative(), x.Exponent(), x.Significand(), 0, faults);
    return ToDoubleGeneral(x, faults);
}

constexpr Extended Extended::FromDouble(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (exponent == 0x7FF) {
        // Infinity, or a NaN made quiet as loading it would.
        const std::uint64_t sig = fraction == 0 ? kIntegerBit : kIntegerBit | (std::uint64_t{1} << 62) | (fraction << 11);
        return FromFields(negative, kMaxExponent, sig);
    }
    if (exponent == 0) {
        if (fraction == 0) return FromFields(negative, 0, 0);
        const int shift = std::countl_zero(fraction);  // 12..63
        // fraction * 2^-1074, normalised: leading bit to bit 63.
        return FromFields(negative, static_cast<std::uint16_t>(kBias - 1074 + 63 - shift), fraction << shift);
    }
    return FromFields(negative, static_cast<std::uint16_t>(exponent - 1023 + kBias), kIntegerBit | (fraction << 11));
}

constexpr Extended Extended::FromUnsigned(std::uint64_t n) {
    if (n == 0) return Extended();
    const int shift = std::countl_zero(n);
    return FromFields(false, static_cast<std::uint16_t>(kBias + 63 - shift), n << shift);
}

constexpr Extended Extended::FromInteger(std::int64_t n) {
    const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const Extended v = FromUnsigned(magnitude);
    return n < 0 ? -v : v;
}

constexpr std::partial_ordering Extended::Compare(Extended a, Extended b) {
    if (a.IsNan() || b.IsNan()) return std::partial_ordering::unordered;
    // Value order of the magnitudes: the exponent field then the significand,
    // with the field of a denormal (0) read as 1, where pseudo-denormals
    // (integer bit set under field 0) meet the smallest normals.
    auto sortKey = [](Extended x, std::uint64_t& sig) {
        sig = x.significand_;
        return x.Exponent() == 0 ? 1 : x.Exponent();
    };
    std::uint64_t sa = 0, sb = 0;
    const int ea = sortKey(a, sa), eb = sortKey(b, sb);
    const bool za = sa == 0, zb = sb == 0;  // finite with a zero significand: a zero
    if (za && zb) return std::partial_ordering::equivalent;
    const bool na = a.Negative() && !za, nb = b.Negative() && !zb;
    if (na != nb) return na ? std::partial_ordering::less : std::partial_ordering::greater;
    std::partial_ordering magnitude = std::partial_ordering::equivalent;
    if (za || zb) {
        magnitude = za ? std::partial_ordering::less : std::partial_ordering::greater;
    } else if (ea != eb) {
        magnitude = ea < eb ? std::partial_ordering::less : std::partial_ordering::greater;
    } else if (sa != sb) {
        magnitude = sa < sb ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    if (!na) return magnitude;
    return magnitude == std::partial_ordering::less      ? std::partial_ordering::greater
           : magnitude == std::partial_ordering::greater ? std::partial_ordering::less
                                                         : magnitude;
}

}  // namespace calc
