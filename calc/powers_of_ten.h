// Scaling by powers of ten, shared by both conversions between display text
// and numbers: computed in the extended format through the three power
// tables (powers_of_ten_tables.h), one rounding per product or quotient.
// Inline: each conversion's hot path runs through it.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "extended.h"
#include "extended_nan.h"
#include "powers_of_ten_tables.h"

namespace calc {

namespace detail {

// The tables as divisors, their reciprocals worked out once.
template <std::size_t N>
constexpr std::array<FixedDivisor, N> Divisors(const Extended (&table)[N]) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<FixedDivisor, N>{FixedDivisor(table[I])...};
    }(std::make_index_sequence<N>());
}

inline constexpr auto kDivisors1 = Divisors(kPowers1);
inline constexpr auto kDivisors2 = Divisors(kPowers2);
inline constexpr auto kDivisors3 = Divisors(kPowers3);

}  // namespace detail

// x * 10^p, with the faults raised along the way (overflow past the extended
// range, for one).
inline Result TimesPowerOfTenWithFaults(Extended x, int p) {
    if (p == 0) return {x, 0};
    if (p <= -5120) return {Extended(), 0};
    if (p >= 5120) {
        // Beyond every table: overflow.
        if (x.IsZero() || !x.IsFinite()) return {x, 0};
        return {detail::Infinity(x.Negative()), static_cast<Faults>(kFaultOverflow | kFaultInexact)};
    }
    Faults faults = 0;
    auto stage = [&](Result r) {
        x = r.value;
        faults |= r.faults;
    };
    const unsigned n = p > 0 ? static_cast<unsigned>(p) : static_cast<unsigned>(-p);
    const unsigned k2 = (n / 32) % 16;
    const unsigned k3 = n / 512;
    if (p > 0) {
        stage(Multiply(x, kPowers1[n % 32]));
        if (k2 != 0) stage(Multiply(x, kPowers2[k2 - 1]));
        if (k3 != 0) stage(Multiply(x, kPowers3[k3 - 1]));
    } else {
        stage(Divide(x, detail::kDivisors1[n % 32]));
        if (k2 != 0) stage(Divide(x, detail::kDivisors2[k2 - 1]));
        if (k3 != 0) stage(Divide(x, detail::kDivisors3[k3 - 1]));
    }
    return {x, faults};
}

// x * 10^p.
inline Extended TimesPowerOfTen(Extended x, int p) { return TimesPowerOfTenWithFaults(x, p).value; }

}  // namespace calc
