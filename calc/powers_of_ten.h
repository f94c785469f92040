// Scaling by powers of ten, shared by both conversions between display text
// and numbers: computed in the extended format through the three power
// tables (powers_of_ten_tables.h), one rounding per product or quotient.
#pragma once

#include "extended.h"

namespace calc {

// x * 10^p.
Extended PuissanceDix(Extended x, int p);

// The same, with the faults raised along the way (overflow past the
// extended range, for one).
Resultat PuissanceDixAvecFautes(Extended x, int p);

}  // namespace calc
