/*
 * Sets up the floating-point environment, then the separator, through the same function that later
 * rereads it.
 */
#include "Runtime.h"

#include "fpu.h"
#include "read_separator.h"

char SeparateurDecimal = '.';

void InitializeRuntime() {
    calc::RestoreFloatingPointEnvironment();
    RereadSeparateurDecimal();
}

void RereadSeparateurDecimal() { SeparateurDecimal = calc::ReadSeparateurDecimal(); }
