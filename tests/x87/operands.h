// Operands for the differential test against the x87: random bit patterns
// and the edge classes where an implementation of the format goes wrong.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "extended.h"

namespace x87test {

using calc::Extended;

class Operands {
public:
    explicit Operands(std::uint64_t seed) : rng_(seed) {}

    // One operand: any bit pattern, zeros, extended denormals and
    // pseudo-denormals, the smallest normals, the largest finite values,
    // the band above DBL_MAX, doubles, small integers, the double's
    // underflow range, infinities, NaNs and unnormals.
    Extended One();

    // Two operands for + - x /: independent, close to each other
    // (cancellation), results aimed at overflow, underflow and the
    // denormals, exact ties of products and sums, quotients by powers of two
    // that end in the denormals.
    std::pair<Extended, Extended> Pair();

    // Values near integers, exact halves among them, for the rounding to an
    // integer.
    Extended NearInteger();

    // Values near the rounding points of a double: exact ties, the band
    // above DBL_MAX, the double's subnormals and smallest normal.
    Extended NearDouble();

    // Any 64-bit integer, small ones and the extremes often.
    std::int64_t Integer();

    std::uint64_t Bits() { return rng_(); }
    int Between(int low, int high) { return low + static_cast<int>(rng_() % static_cast<std::uint64_t>(high - low + 1)); }

private:
    bool Heads() { return (rng_() & 1) != 0; }
    std::uint64_t Normalized() { return rng_() | Extended::kIntegerBit; }
    Extended Normal(int binaryExponent, std::uint64_t sig) {
        return Extended::FromFields(Heads(), static_cast<std::uint16_t>(binaryExponent + Extended::kBias), sig);
    }
    std::pair<Extended, Extended> ProductTie();
    std::pair<Extended, Extended> SumTie();
    std::pair<Extended, Extended> TowardTheLimits();

    std::mt19937_64 rng_;
};

}  // namespace x87test
