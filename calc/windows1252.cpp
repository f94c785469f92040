/*
 * Converts text between Windows-1252 and UTF-8 by way of Unicode code points. One table serves
 * both directions for bytes 0x80 to 0x9F, where the two sets differ; elsewhere byte and code point
 * are equal. Input that cannot be converted becomes '?' and the conversion goes on, so neither
 * string function reports a failure.
 */
#include "windows1252.h"

#include <cstdint>

namespace calc {

namespace {

// Entry i belongs to byte 0x80 + i, so the order matters: byte 0x80 gives 0x20AC.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough because no Windows-1252 character lies above 0xFFFF. 0x20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

char UnicodeToWindows1252(char32_t point) {
    // 0x80 to 0x9F must go through the table: 0x81 is found there, but 0x80 is not and gives '?'.
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) return static_cast<char>(point);
    for (unsigned i = 0; i < 32; ++i)
        if (kHigh[i] == point) return static_cast<char>(0x80 + i);
    return '?';
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::size_t ReadUtf8(std::string_view text, std::size_t i, char32_t& point) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    std::size_t length;
    char32_t minimum;
    if (b < 0x80) {
        point = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, point = b & 0x1Fu, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, point = b & 0x0Fu, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, point = b & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a truncated sequence.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i + k) & 0x3Fu);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

std::string Utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t point;
        const std::size_t length = ReadUtf8(text, i, point);
        if (length == 0) {
            out += '?';
            // Moving by one byte only lets a good character right after a bad lead survive: E2 41
            // gives "?A".
            ++i;
        } else {
            out += UnicodeToWindows1252(point);
            i += length;
        }
    }
    return out;
}

}  // namespace calc
