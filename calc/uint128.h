// 128-bit unsigned integers for the extended type: the product of two
// significands, a double-width numerator divided by a significand, and the
// shifts, sums and differences of the general addition.
//
// Where the compiler has a 128-bit integer (GCC and clang on 64-bit
// processors) it is used, and the code is what it always was. Elsewhere
// (i386, armel, armhf) the same operations are written with 64-bit words
// and 32-bit halves, the way SoftFloat writes them. Both give the same bits;
// the portable one is always compiled, so that the tests compare the two on
// a machine that has both.
#pragma once

#include <bit>
#include <cstdint>

namespace calc {

// The 128-bit product of two 64-bit words, or a 128-bit numerator.
struct Large {
    std::uint64_t high;
    std::uint64_t low;
};

// A quotient of at most 64 bits and its remainder.
struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

namespace portable {

inline constexpr std::uint64_t kHalfMask = 0xFFFFFFFFu;

// a * b from four 32 x 32 -> 64 products.
constexpr Large Product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & kHalfMask, a1 = a >> 32, b0 = b & kHalfMask, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // At most 3 * (2^32 - 1): no carry lost.
    const std::uint64_t middle = (p00 >> 32) + (p01 & kHalfMask) + (p10 & kHalfMask);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kHalfMask)};
}

// (high * 2^64 + low) / d for high < d (so the quotient fits 64 bits):
// long division by the normalised divisor in two 32-bit digits, each digit
// estimated from the divisor's top half and corrected (Knuth's algorithm D).
constexpr QuotientRemainder Quotient(Large n, std::uint64_t d) {
    const std::uint64_t base = std::uint64_t{1} << 32;
    const int s = std::countl_zero(d);  // d != 0
    d <<= s;
    const std::uint64_t d1 = d >> 32, d0 = d & kHalfMask;
    const std::uint64_t n32 = s == 0 ? n.high : (n.high << s) | (n.low >> (64 - s));
    const std::uint64_t n10 = n.low << s;
    const std::uint64_t n1 = n10 >> 32, n0 = n10 & kHalfMask;

    std::uint64_t q1 = n32 / d1, r = n32 - q1 * d1;
    while (q1 >= base || q1 * d0 > ((r << 32) | n1)) {
        --q1;
        r += d1;
        if (r >= base) break;
    }
    // Computed modulo 2^64: the true value is below d.
    const std::uint64_t n21 = (n32 << 32) + n1 - q1 * d;
    std::uint64_t q0 = n21 / d1;
    r = n21 - q0 * d1;
    while (q0 >= base || q0 * d0 > ((r << 32) | n0)) {
        --q0;
        r += d1;
        if (r >= base) break;
    }
    const std::uint64_t remainder = ((n21 << 32) + n0 - q0 * d) >> s;
    return {(q1 << 32) | q0, remainder};
}

// An unsigned 128-bit integer with the operators the extended type uses:
// shifts by 0 to 127 places, sum and difference modulo 2^128, bitwise and,
// or, comparisons, and its low 64 bits by static_cast.
class Uint128 {
public:
    constexpr Uint128() = default;
    constexpr Uint128(std::uint64_t n) : low_(n) {}  // NOLINT: implicit, as for a built-in integer
    constexpr Uint128(Large l) : high_(l.high), low_(l.low) {}

    constexpr std::uint64_t High() const { return high_; }
    constexpr explicit operator std::uint64_t() const { return low_; }

    friend constexpr Uint128 operator<<(Uint128 x, int n) {
        if (n == 0) return x;
        if (n >= 64) return Large{n >= 128 ? 0 : x.low_ << (n - 64), 0};
        return Large{(x.high_ << n) | (x.low_ >> (64 - n)), x.low_ << n};
    }
    friend constexpr Uint128 operator>>(Uint128 x, int n) {
        if (n == 0) return x;
        if (n >= 64) return Large{0, n >= 128 ? 0 : x.high_ >> (n - 64)};
        return Large{x.high_ >> n, (x.low_ >> n) | (x.high_ << (64 - n))};
    }
    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return Large{a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
        return Large{a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
    }
    friend constexpr Uint128 operator|(Uint128 a, Uint128 b) { return Large{a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr Uint128 operator&(Uint128 a, Uint128 b) { return Large{a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr bool operator==(Uint128 a, Uint128 b) = default;
    friend constexpr bool operator<(Uint128 a, Uint128 b) {
        return a.high_ < b.high_ || (a.high_ == b.high_ && a.low_ < b.low_);
    }
    friend constexpr bool operator>(Uint128 a, Uint128 b) { return b < a; }

    constexpr Uint128& operator<<=(int n) { return *this = *this << n; }
    constexpr Uint128& operator|=(Uint128 b) { return *this = *this | b; }

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

}  // namespace portable

#ifdef __SIZEOF_INT128__

namespace native {

constexpr Large Product(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

constexpr QuotientRemainder Quotient(Large n, std::uint64_t d) {
    const unsigned __int128 numerator = (static_cast<unsigned __int128>(n.high) << 64) | n.low;
    const auto q = static_cast<std::uint64_t>(numerator / d);
    return {q, static_cast<std::uint64_t>(numerator - static_cast<unsigned __int128>(q) * d)};
}

}  // namespace native

using Uint128 = unsigned __int128;
using native::Product;
using native::Quotient;
constexpr Uint128 ToUint128(Large l) { return (static_cast<Uint128>(l.high) << 64) | l.low; }
constexpr std::uint64_t High(Uint128 x) { return static_cast<std::uint64_t>(x >> 64); }

#else

using portable::Uint128;
using portable::Product;
using portable::Quotient;
constexpr Uint128 ToUint128(Large l) { return l; }
constexpr std::uint64_t High(Uint128 x) { return x.High(); }

#endif

}  // namespace calc
