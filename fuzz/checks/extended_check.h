// What the extended-type fuzz target demands: the type computes what the x87
// computes, bit for bit and fault for fault (x86-64 only, where the x87 can
// witness it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzcheck {

// Byte 0: the operation (its value modulo 12: + - x /, rounding to an
// integer, narrowing to a double, comparison, negation, construction from
// the first 8 operand bytes as a double or as a 64-bit integer, hexadecimal
// text written, and read back). Bytes 1-10 and 11-20: the operands a and b,
// each a significand then sign and exponent, as the x87 stores them (missing
// bytes are zeros). Returns "" or the difference, operands and results in hex.
std::string CheckExtendedAgainstX87(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzcheck
