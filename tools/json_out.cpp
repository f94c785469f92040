/*
 * Builds JSON string literals and hexadecimal number texts. JsonString does all the escaping;
 * Windows-1252 text is converted to UTF-8 first and then takes the same path.
 */
#include "json_out.h"

#include <cstdio>

#include "extended_hex.h"
#include "windows1252.h"

namespace replay {

std::string JsonString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Unsigned, or bytes from 0x80 up could compare as below 0x20 and be escaped as control
        // characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            ++i;
        } else {
            char32_t point;
            const std::size_t length = calc::ReadUtf8(utf8, i, point);
            if (length == 0) {
                // Only one byte is skipped, so reading resumes at the very next one: the bytes C3
                // 28 give U+FFFD and then "(".
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(utf8.substr(i, length));
                i += length;
            }
        }
    }
    out += '"';
    return out;
}

std::string JsonString1252(std::string_view text) { return JsonString(calc::Windows1252ToUtf8(text)); }

std::string HexDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

std::string HexExtended(calc::Extended value) { return calc::WriteHex(value); }

}  // namespace replay
