/*
 * Builds the pieces of a JSON record: quoted string literals and exact hexadecimal numbers.
 * Windows-1252 text is converted to UTF-8 first, then takes the same escaping path. The number
 * functions return bare text, so the caller must add the quotes.
 */
#include "json_out.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extended_hex.h"
#include "windows1252.h"

namespace replay {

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
            char32_t point;
            const std::size_t length = calc::ReadUtf8(utf8, i, point);
            // Moving on by a single byte guarantees progress and lets decoding resume at the very
            // next byte.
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

std::string JsonString1252(std::string_view text) { return JsonString(calc::Windows1252ToUtf8(text)); }

std::string HexDouble(double value) {
    // Written from the bits, not by the C library's %a: C libraries differ
    // on subnormals (musl, a browser's, writes 0x1p-1074 where glibc writes
    // 0x0.0000000000001p-1022), and the output must be the same bytes
    // everywhere.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::string out = negative ? "-" : "";
    if (exponent == 0x7FF) return out + (fraction != 0 ? "nan" : "inf");
    if (exponent == 0 && fraction == 0) return out + "0x0p+0";
    out += exponent == 0 ? "0x0" : "0x1";
    if (fraction != 0) {
        out += '.';
        int digits = 13;
        // Ends because fraction is nonzero. Counting digits down preserves leading zeros: 0.75 has
        // fraction 0x8000000000000, which shrinks to 8 with digits at 1, giving 0x1.8p-1.
        while ((fraction & 0xF) == 0) {
            fraction >>= 4;
            --digits;
        }
        for (int i = digits - 1; i >= 0; --i) out += "0123456789abcdef"[(fraction >> (4 * i)) & 0xF];
    }
    // Subnormals share the smallest normal exponent, -1022; other values remove the bias of 1023.
    const int power = exponent == 0 ? -1022 : exponent - 1023;
    out += power < 0 ? "p-" : "p+";
    out += std::to_string(power < 0 ? -power : power);
    return out;
}

std::string HexExtended(calc::Extended value) { return calc::WriteHex(value); }

}  // namespace replay
