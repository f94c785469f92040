// Operands for the differential test against the x87: random bit patterns
// and the edge classes where an implementation of the format goes wrong.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "extended.h"

namespace x87test {

using calc::Extended;

class Operandes {
public:
    explicit Operandes(std::uint64_t graine) : alea_(graine) {}

    // One operand: any bit pattern, zeros, extended denormals and
    // pseudo-denormals, the smallest normals, the largest finite values,
    // the band above DBL_MAX, doubles, small integers, the double's
    // underflow range, infinities, NaNs and unnormals.
    Extended Un();

    // Two operands for + - x /: independent, close to each other
    // (cancellation), results aimed at overflow, underflow and the
    // denormals, exact ties of products and sums, quotients by powers of two
    // that end in the denormals.
    std::pair<Extended, Extended> Paire();

    // Values near integers, exact halves among them, for the rounding to an
    // integer.
    Extended PresDEntier();

    // Values near the rounding points of a double: exact ties, the band
    // above DBL_MAX, the double's subnormals and smallest normal.
    Extended PresDeDouble();

    // Any 64-bit integer, small ones and the extremes often.
    std::int64_t Entier();

    std::uint64_t Bits() { return alea_(); }
    int Entre(int bas, int haut) { return bas + static_cast<int>(alea_() % static_cast<std::uint64_t>(haut - bas + 1)); }

private:
    bool Pile() { return (alea_() & 1) != 0; }
    std::uint64_t Normalise() { return alea_() | Extended::kBitEntier; }
    Extended Normal(int exposantBinaire, std::uint64_t sig) {
        return Extended::Champs(Pile(), static_cast<std::uint16_t>(exposantBinaire + Extended::kBiais), sig);
    }
    std::pair<Extended, Extended> ProduitEgalite();
    std::pair<Extended, Extended> SommeEgalite();
    std::pair<Extended, Extended> VersLesLimites();

    std::mt19937_64 alea_;
};

}  // namespace x87test
