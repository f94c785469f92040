// The display text is 8-bit Windows-1252; the outside world (Qt, a terminal,
// JSON) speaks Unicode. These are the two crossings of that border.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calc {

// The Unicode code point of one Windows-1252 byte. The five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// control of the same value, so every byte survives a round trip.
char32_t Windows1252ToUnicode(unsigned char byte);

// The byte for a code point, or '?' when Windows-1252 has none for it.
char UnicodeToWindows1252(char32_t point);

std::string Windows1252ToUtf8(std::string_view text);

// The well-formed UTF-8 sequence starting at text[i]: its length, with its
// code point in point; 0 when none starts there (bad lead byte, truncated,
// overlong, surrogate or beyond U+10FFFF).
std::size_t ReadUtf8(std::string_view text, std::size_t i, char32_t& point);

// Malformed UTF-8 becomes one '?' per byte that cannot start a character.
std::string Utf8ToWindows1252(std::string_view text);

}  // namespace calc
