// Small helpers shared by the engine tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "extended.h"
#include "extended_hex.h"

namespace support {

// %a text (and its form for extended values), which tells two values apart
// to the last bit and the sign of zero.
inline std::string Hex(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

inline std::string Hex(calc::Extended v) { return calc::WriteHex(v); }

// An extended value written in C hexadecimal form ("0x1.8p+1",
// "0x0.00000000000091ap-16385"), read exactly; a text that is not one fails
// the test.
inline calc::Extended X(const char* hexText) {
    const std::optional<calc::Extended> v = calc::ReadHex(hexText);
    if (!v) {
        ADD_FAILURE() << "not a hexadecimal extended value: " << hexText;
        return calc::Extended();
    }
    return *v;
}

// Bit-for-bit equality of the 80 significant bits of an extended value.
inline bool SameBits(calc::Extended a, calc::Extended b) { return a.SameBits(b); }
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline std::string ConversionMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

}  // namespace support

namespace calc {

// How Google Test prints an extended value in a failed expectation.
inline void PrintTo(Extended v, std::ostream* os) { *os << WriteHex(v); }

}  // namespace calc
