// What each fuzz target demands of the engine, as plain functions over the
// input bytes. The libFuzzer targets abort on a complaint; the robustness
// tests run the committed seeds and past findings through the same checks,
// so a finding stays fixed in an ordinary build too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzcheck {

// Byte 0: bit 0 picks the separator ("," or "."); bits 1-3 all set take the
// separator from byte 1 instead (any byte, for robustness only); bits 4-7
// pick the caller's x87 control word (on other processors, its rounding
// mode). The rest is the text. Demands: a value or EConvertError quoting
// the whole text, the same value whatever the caller's settings, and the
// caller's floating-point settings and pending flags left as they were.
std::string CheckTexteVersNombre(const std::uint8_t* data, std::size_t size);

// Bytes 0-9: an extended value, significand then sign and exponent (as the
// x87 stores it); byte 10, bit 0: the separator. Demands on the text: at
// most 15 significant digits, only the calculator's notation, the notation
// its magnitude calls for, and a value read back within the 15-digit
// rounding of the input.
std::string CheckNombreVersTexte(const std::uint8_t* data, std::size_t size);

// A stream of keys, typed texts and separator changes (see engine_check.cpp
// for the encoding) played on a fresh engine. Demands after every step: the
// state well formed, the floating-point environment the program's default,
// only the engine's own error kinds, and what each key promises to keep
// or change.
std::string CheckEngineKeys(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzcheck
