// Number to display text: the decimal form is computed in the extended
// format (the integer implementation of extended.h), with the decimal
// separator as a parameter; no global or floating-point state is read or
// changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

namespace calc {

// The decimal form of a number, with 15 significant digits.
struct DecimalForm {
    std::array<char, 18> Digits{};  // significant digits, no trailing zero
    std::uint8_t DigitCount = 0;  // 0 for zero
    std::int16_t Exponent = 0;        // magnitude is 0.Digits * 10^Exponent
    bool Negative = false;             // never set for zero

    std::string_view DigitsText() const { return {Digits.data(), DigitCount}; }
};

DecimalForm ToDecimalForm(Extended value);

// Longest text NombreVersTexte can produce ("-0,000" + 15 digits, or a
// mantissa with an exponent like "E-4951").
inline constexpr std::size_t kMaxTextSize = 32;

// Writes the display text of `value` into `out`, which has room for
// kMaxTextSize characters, without a terminator; returns the text's length.
std::size_t NombreVersTexte(Extended value, char decimalSeparator, char* out);
std::string NombreVersTexte(Extended value, char decimalSeparator);

}  // namespace calc
