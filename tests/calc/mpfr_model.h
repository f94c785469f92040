// An independent model of the two number text conversions and of the
// engine's arithmetic, written with MPFR: every step is one MPFR operation at
// 64 bits with the x87 extended exponent range (subnormals included), so each
// step is rounded exactly once, as the x87 does. It shares no arithmetic with
// calc/: values only cross over as the fields of calc::Extended.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "extended.h"

namespace model {

// The value of a display text, or nullopt when the conversion must fail.
std::optional<calc::Extended> TexteVersNombre(std::string_view text, char decimalSeparator);

// x * 10^p through the three power tables, one rounding per product/quotient.
calc::Extended TimesPowerOfTen(calc::Extended x, int p);

struct DecimalForm {
    std::string digitChars;  // no trailing zero; empty for zero
    int exponent = 0;
    bool negative = false;
};

DecimalForm ToDecimalForm(calc::Extended value);
std::string NombreVersTexte(calc::Extended value, char decimalSeparator);

// a op b on two doubles, exact then rounded once to extended; op is one of
// '+', '-', 'x', '/' (b != 0 for '/').
calc::Extended Operation(double a, char op, double b);

// The extended value rounded to the nearest double, or nullopt when that
// rounding overflows (the store must raise EOverflow).
std::optional<double> ToDouble(calc::Extended value);

// The extended value nearest to a decimal number written the C way
// ("-1.5e-7"), as strtold reads it on the x87: one rounding to 64 bits,
// gradual underflow, infinity past the top.
calc::Extended Nearest(const char* decimal);

// How often the rare branches of the decimal form were taken, so a sweep can
// tell whether it reached them.
struct Counters {
    long estimateTooHigh = 0;   // s below 10^17: N was one too high
    long divisionByTen = 0;        // s at 10^18 or more: divided by ten
    long tenToThe18Exact = 0;   // s / 10 rounded up to 10^18 itself
    long carriedOut = 0;     // rounding to 15 digits carried out
};
Counters& ModelCounters();

}  // namespace model
