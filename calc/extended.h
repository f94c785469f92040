// The extended format both conversions and every "=" result are computed in.
// Everything in this program that depends on the 80-bit x87 format goes
// through this header, so a port to a processor without it starts here.
#pragma once

#include <limits>

namespace calc {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format (64-bit significand)");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the 15-bit exponent of the x87 format");
static_assert(std::numeric_limits<Extended>::has_denorm == std::denorm_present);

}  // namespace calc
