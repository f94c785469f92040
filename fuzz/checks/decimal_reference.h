// The value of a decimal text to judge a conversion by, worked out with
// MPFR, independently of the engine and of the processor's long double.
#pragma once

#include <string>

#include "extended.h"

namespace fuzzcheck {

// True when |value - d| <= |d| * relative, d being the exact value of the
// decimal text written the C way ("-123.45e-6").
bool WithinRelative(calc::Extended value, const std::string& decimal, double relative);

}  // namespace fuzzcheck
