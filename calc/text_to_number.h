// Display text to number: the text is read and its value computed step by
// step in the extended format (the integer implementation of extended.h),
// with the decimal separator as a parameter; no global or floating-point
// state is read or changed.
#pragma once

#include <string_view>

#include "extended.h"

namespace calc {

// The whole display text to a number. Throws EConvertError (quoting the whole
// text) for a text outside the syntax or a value beyond the extended range.
Extended TexteVersNombre(std::string_view text, char decimalSeparator);

}  // namespace calc
