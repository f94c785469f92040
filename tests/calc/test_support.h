// Small helpers shared by the engine tests.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace support {

// %a / %La text, which tells two values apart to the last bit and the sign of zero.
inline std::string Hex(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

inline std::string Hex(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", v);
    return buffer;
}

// Bit-for-bit equality of the 80 significant bits of an extended value.
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline std::string ConversionMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

}  // namespace support
