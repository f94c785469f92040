// The one catcher of an error that escapes a step of the program: an event's
// handler (the window's guard) or start-up (TApplication::Run). Whatever was
// thrown becomes the program's error object, whose message is an 8-bit
// Windows-1252 text like every error text of the program, shown through one
// decoding (FromWindows1252). After a floating-point fault the environment is
// put back to the program's defaults at once, before anything else is done.
#pragma once

#include <optional>

#include "exceptions.h"

// Inside a catch block: the error being handled, as an error object. A
// calc::Exception keeps its message; any other std::exception brings the text
// of what(), taken as Windows-1252 like every error text; anything else is
// "Erreur inconnue".
calc::Exception CaughtError();

// Runs the step; returns the error that escaped it, if one did.
template <class Step>
std::optional<calc::Exception> Catching(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (...) {
        return CaughtError();
    }
}
