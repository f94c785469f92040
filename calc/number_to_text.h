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
struct FormeDecimale {
    std::array<char, 18> Chiffres{};  // significant digits, no trailing zero
    std::uint8_t NombreChiffres = 0;  // 0 for zero
    std::int16_t Exposant = 0;        // magnitude is 0.Chiffres * 10^Exposant
    bool Negatif = false;             // never set for zero

    std::string_view ChiffresTexte() const { return {Chiffres.data(), NombreChiffres}; }
};

FormeDecimale VersFormeDecimale(Extended valeur);

// Longest text NombreVersTexte can produce ("-0,000" + 15 digits, or a
// mantissa with an exponent like "E-4951").
inline constexpr std::size_t kTailleTexteMax = 32;

// Writes the display text of valeur into out (no terminator); returns its length.
std::size_t NombreVersTexte(Extended valeur, char separateur, char* out);
std::string NombreVersTexte(Extended valeur, char separateur);

}  // namespace calc
