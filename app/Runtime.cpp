/*
 * Caches the decimal separator in a global that each reading overwrites.
 */
#include "Runtime.h"

#include "fpu.h"
#include "read_separator.h"

// Holds '.' until the first reading.
char SeparateurDecimal = '.';

void InitializeRuntime() {
    calc::RestoreFloatingPointEnvironment();
    RereadDecimalSeparator();
}

void RereadDecimalSeparator() { SeparateurDecimal = calc::ReadDecimalSeparator(); }
