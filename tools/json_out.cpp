#include "json_out.h"

#include <cstdio>

#include "windows1252.h"

namespace replay {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
std::size_t SequenceUtf8(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t length;
    char32_t minimum;
    char32_t point;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, minimum = 0x80, point = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, minimum = 0x800, point = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, minimum = 0x10000, point = b & 0x07u;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        point = (point << 6) | (c & 0x3Fu);
    }
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < utf8.size()) {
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
            const std::size_t length = SequenceUtf8(utf8, i);
            if (length == 0) {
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

std::string JsonString1252(std::string_view texte) { return JsonString(calc::Windows1252VersUtf8(texte)); }

std::string HexDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

std::string HexExtended(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

}  // namespace replay
