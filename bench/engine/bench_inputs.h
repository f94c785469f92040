// Fixed, seeded inputs shared by the conversion benchmarks, so that ours and
// the C library's functions see exactly the same texts and values.
#pragma once

#include <string>
#include <vector>

#include "extended.h"

namespace bench {

// Display texts with "." as separator, a mix of what the calculator reads:
// short typed entries, 15-digit results, scientific results.
const std::vector<std::string>& DisplayTexts();

// Extended results of "=" on double operands, over many magnitudes.
const std::vector<calc::Extended>& ResultValues();

// The same values as the C library's long double, for its baseline.
const std::vector<long double>& ResultValuesLongDouble();

}  // namespace bench
