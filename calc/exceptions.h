// The error kinds. A failure is a throw of one of these at the exact step
// that fails; the engine never catches them itself. Whoever drives it does:
// the window's event guard, and calc::Session for calc-replay and the tests.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "messages.h"

namespace calc {

// Message texts are 8-bit Windows-1252, like the display text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The kind's name as the program spells it ("EConvertError", ...).
    virtual const char* Kind() const noexcept { return "Exception"; }

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EConvertError"; }
};

class EExternal : public Exception {
public:
    using Exception::Exception;
    const char* Kind() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
    const char* Kind() const noexcept override { return "EMathError"; }
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError(kMessageZeroDivide) {}
    const char* Kind() const noexcept override { return "EZeroDivide"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError(kMessageInvalidOp) {}
    const char* Kind() const noexcept override { return "EInvalidOp"; }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError(kMessageOverflow) {}
    const char* Kind() const noexcept override { return "EOverflow"; }
};

// Never raised: underflow does not trap here. Kept so the tree is whole.
class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError(kMessageUnderflow) {}
    const char* Kind() const noexcept override { return "EUnderflow"; }
};

// The conversion's error for a text that is no number (messages.h).
inline EConvertError ConversionError(std::string_view text) { return EConvertError(ConversionMessage(text)); }

}  // namespace calc
