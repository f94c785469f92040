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
constexpr std::array<DiviseurFixe, N> Diviseurs(const Extended (&table)[N]) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<DiviseurFixe, N>{DiviseurFixe(table[I])...};
    }(std::make_index_sequence<N>());
}

inline constexpr auto kDiviseurs1 = Diviseurs(kPuissances1);
inline constexpr auto kDiviseurs2 = Diviseurs(kPuissances2);
inline constexpr auto kDiviseurs3 = Diviseurs(kPuissances3);

}  // namespace detail

// x * 10^p, with the faults raised along the way (overflow past the extended
// range, for one).
inline Resultat PuissanceDixAvecFautes(Extended x, int p) {
    if (p == 0) return {x, 0};
    if (p <= -5120) return {Extended(), 0};
    if (p >= 5120) {
        // Beyond every table: overflow.
        if (x.EstNul() || !x.EstFini()) return {x, 0};
        return {detail::Infini(x.Negatif()), static_cast<Fautes>(kFauteDepassement | kFauteInexact)};
    }
    Fautes fautes = 0;
    auto etape = [&](Resultat r) {
        x = r.valeur;
        fautes |= r.fautes;
    };
    const unsigned n = p > 0 ? static_cast<unsigned>(p) : static_cast<unsigned>(-p);
    const unsigned k2 = (n / 32) % 16;
    const unsigned k3 = n / 512;
    if (p > 0) {
        etape(Multiplier(x, kPuissances1[n % 32]));
        if (k2 != 0) etape(Multiplier(x, kPuissances2[k2 - 1]));
        if (k3 != 0) etape(Multiplier(x, kPuissances3[k3 - 1]));
    } else {
        etape(Diviser(x, detail::kDiviseurs1[n % 32]));
        if (k2 != 0) etape(Diviser(x, detail::kDiviseurs2[k2 - 1]));
        if (k3 != 0) etape(Diviser(x, detail::kDiviseurs3[k3 - 1]));
    }
    return {x, fautes};
}

// x * 10^p.
inline Extended PuissanceDix(Extended x, int p) { return PuissanceDixAvecFautes(x, p).valeur; }

}  // namespace calc
