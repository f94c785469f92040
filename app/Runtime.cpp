#include "Runtime.h"

#include "fpu.h"
#include "locale_separator.h"

char SeparateurDecimal = '.';

void InitialiserRuntime() {
    calc::RetablirEnvironnementFlottant();
    RelireSeparateurDecimal();
}

void RelireSeparateurDecimal() { SeparateurDecimal = calc::LireSeparateurDecimal(); }
