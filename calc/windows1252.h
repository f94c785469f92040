// The display text is 8-bit Windows-1252; the outside world (Qt, a terminal,
// JSON) speaks Unicode. These are the two crossings of that border.
#pragma once

#include <string>
#include <string_view>

namespace calc {

// The Unicode code point of one Windows-1252 byte. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// control of the same value, so every byte survives a round trip.
char32_t Windows1252VersUnicode(unsigned char octet);

// The byte for a code point, or '?' when Windows-1252 has none for it.
char UnicodeVersWindows1252(char32_t point);

std::string Windows1252VersUtf8(std::string_view texte);

// Malformed UTF-8 becomes one '?' per byte that cannot start a character.
std::string Utf8VersWindows1252(std::string_view texte);

}  // namespace calc
