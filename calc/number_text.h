// The two conversions between display text and numbers, and the power-of-ten
// scaling they share. Both compute step by step in the extended format and
// take the decimal separator as a parameter; neither reads global state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "extended.h"

namespace calc {

// x * 10^p, scaled through the three power tables with a rounding per product.
Extended PuissanceDix(Extended x, int p);

// The whole display text to a number. Throws EConvertError (quoting the whole
// text) for a text outside the syntax or a value beyond the extended range.
// Runs with every floating-point exception masked, round to nearest and a
// 64-bit significand; clears the x87 exception flags and restores the
// caller's control word before it returns or throws.
Extended TexteVersNombre(std::string_view texte, char separateur);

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
