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
    std::uint64_t haut;
    std::uint64_t bas;
};

// A quotient of at most 64 bits and its remainder.
struct QuotientReste {
    std::uint64_t quotient;
    std::uint64_t reste;
};

namespace portable {

inline constexpr std::uint64_t kMoitie = 0xFFFFFFFFu;

// a * b from four 32 x 32 -> 64 products.
constexpr Large Produit(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & kMoitie, a1 = a >> 32, b0 = b & kMoitie, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // At most 3 * (2^32 - 1): no carry lost.
    const std::uint64_t milieu = (p00 >> 32) + (p01 & kMoitie) + (p10 & kMoitie);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (milieu >> 32), (milieu << 32) | (p00 & kMoitie)};
}

// (haut * 2^64 + bas) / d for haut < d (so the quotient fits 64 bits):
// long division by the normalised divisor in two 32-bit digits, each digit
// estimated from the divisor's top half and corrected (Knuth's algorithm D).
constexpr QuotientReste Quotient(Large n, std::uint64_t d) {
    const std::uint64_t base = std::uint64_t{1} << 32;
    const int s = std::countl_zero(d);  // d != 0
    d <<= s;
    const std::uint64_t d1 = d >> 32, d0 = d & kMoitie;
    const std::uint64_t n32 = s == 0 ? n.haut : (n.haut << s) | (n.bas >> (64 - s));
    const std::uint64_t n10 = n.bas << s;
    const std::uint64_t n1 = n10 >> 32, n0 = n10 & kMoitie;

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
    const std::uint64_t reste = ((n21 << 32) + n0 - q0 * d) >> s;
    return {(q1 << 32) | q0, reste};
}

// An unsigned 128-bit integer with the operators the extended type uses:
// shifts by 0 to 127 places, sum and difference modulo 2^128, bitwise and,
// or, comparisons, and its low 64 bits by static_cast.
class Naturel128 {
public:
    constexpr Naturel128() = default;
    constexpr Naturel128(std::uint64_t n) : bas_(n) {}  // NOLINT: implicit, as for a built-in integer
    constexpr Naturel128(Large l) : haut_(l.haut), bas_(l.bas) {}

    constexpr std::uint64_t Haut() const { return haut_; }
    constexpr explicit operator std::uint64_t() const { return bas_; }

    friend constexpr Naturel128 operator<<(Naturel128 x, int n) {
        if (n == 0) return x;
        if (n >= 64) return Large{n >= 128 ? 0 : x.bas_ << (n - 64), 0};
        return Large{(x.haut_ << n) | (x.bas_ >> (64 - n)), x.bas_ << n};
    }
    friend constexpr Naturel128 operator>>(Naturel128 x, int n) {
        if (n == 0) return x;
        if (n >= 64) return Large{0, n >= 128 ? 0 : x.haut_ >> (n - 64)};
        return Large{x.haut_ >> n, (x.bas_ >> n) | (x.haut_ << (64 - n))};
    }
    friend constexpr Naturel128 operator+(Naturel128 a, Naturel128 b) {
        const std::uint64_t bas = a.bas_ + b.bas_;
        return Large{a.haut_ + b.haut_ + (bas < a.bas_ ? 1 : 0), bas};
    }
    friend constexpr Naturel128 operator-(Naturel128 a, Naturel128 b) {
        return Large{a.haut_ - b.haut_ - (a.bas_ < b.bas_ ? 1 : 0), a.bas_ - b.bas_};
    }
    friend constexpr Naturel128 operator|(Naturel128 a, Naturel128 b) { return Large{a.haut_ | b.haut_, a.bas_ | b.bas_}; }
    friend constexpr Naturel128 operator&(Naturel128 a, Naturel128 b) { return Large{a.haut_ & b.haut_, a.bas_ & b.bas_}; }
    friend constexpr bool operator==(Naturel128 a, Naturel128 b) = default;
    friend constexpr bool operator<(Naturel128 a, Naturel128 b) {
        return a.haut_ < b.haut_ || (a.haut_ == b.haut_ && a.bas_ < b.bas_);
    }
    friend constexpr bool operator>(Naturel128 a, Naturel128 b) { return b < a; }

    constexpr Naturel128& operator<<=(int n) { return *this = *this << n; }
    constexpr Naturel128& operator|=(Naturel128 b) { return *this = *this | b; }

private:
    std::uint64_t haut_ = 0;
    std::uint64_t bas_ = 0;
};

}  // namespace portable

#ifdef __SIZEOF_INT128__

namespace natif {

constexpr Large Produit(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

constexpr QuotientReste Quotient(Large n, std::uint64_t d) {
    const unsigned __int128 numerateur = (static_cast<unsigned __int128>(n.haut) << 64) | n.bas;
    const auto q = static_cast<std::uint64_t>(numerateur / d);
    return {q, static_cast<std::uint64_t>(numerateur - static_cast<unsigned __int128>(q) * d)};
}

}  // namespace natif

using Naturel128 = unsigned __int128;
using natif::Produit;
using natif::Quotient;
constexpr Naturel128 Assembler(Large l) { return (static_cast<Naturel128>(l.haut) << 64) | l.bas; }
constexpr std::uint64_t Haut(Naturel128 x) { return static_cast<std::uint64_t>(x >> 64); }

#else

using portable::Naturel128;
using portable::Produit;
using portable::Quotient;
constexpr Naturel128 Assembler(Large l) { return l; }
constexpr std::uint64_t Haut(Naturel128 x) { return x.Haut(); }

#endif

}  // namespace calc
