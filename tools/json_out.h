// Just enough JSON for calc-replay's one-line records.
#pragma once

#include <string>
#include <string_view>

#include "extended.h"

namespace replay {

// A JSON string literal, quotes included, of UTF-8 text. Control characters
// are escaped; a byte that is not part of valid UTF-8 becomes U+FFFD.
std::string JsonString(std::string_view utf8);

// A JSON string literal of 8-bit Windows-1252 text (display, messages).
std::string JsonString1252(std::string_view text);

// glibc's %a of a double (written here, the same on every C library), and
// the same form of an extended value (its %La for the x87 format).
std::string HexDouble(double value);
std::string HexExtended(calc::Extended value);

}  // namespace replay
