// Extended values as C hexadecimal floating-point text, the way tests,
// calc-replay and the fuzz checks write and read them. The writing is the
// GNU C library's "%La" for the x87 format: the leading hex digit holds the
// top four bits of the significand, integer bit included ("0x8p-3" is one).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extended.h"

namespace calc {

std::string WriteHex(Extended x);

// "[blanks][sign]0x<hex digits>[.<hex digits>][p[sign]<decimal digits>]",
// "inf", "infinity" or "nan" (any case), rounded once to the nearest
// extended value (ties to even, gradual underflow, infinity past the top),
// as strtold reads them on the x87. The whole text must be used.
std::optional<Extended> ReadHex(std::string_view text);

}  // namespace calc
