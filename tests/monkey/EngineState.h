// The calculator as its keys see it: the engine's four values and the
// display text read through the engine's own holder (Windows-1252 bytes).
// What a key should do from a given state is worked out by a second engine
// on a memory display, so the window's routing of events is judged against
// the engine itself rather than against a copy of its rules.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "session.h"

// The engine's own record of its state (calc/session.h), made readable.
using calc::EngineState;
QString Describe(const EngineState& state);

// The state of Form1's engine and of its display, as they stand.
EngineState CurrentState();

struct Prediction {
    EngineState after;
    // The text of the error box the key should open, if it should fail.
    std::optional<QString> box;
};

// What the key with that caption ("7", ",", "+", "=", "Clear", "CE") does
// from the state `before`.
Prediction Predict(const EngineState& before, const QString& caption);

// The rules that hold between any two events whatever happened: the mode is
// 0 or 1, the operator one of the four or empty, the operands finite, the
// floating-point environment the program's own, and the display check has
// left no "A..Z" or "a..z" standing. Empty when all hold.
QString BrokenInvariants();

// A text fit for a report: what does not print is written \uXXXX, and a
// long text is cut after 60 characters, with its length.
QString Readable(const QString& text);

// The box text for an error message of the engine (Windows-1252), as the
// error display shows it.
QString BoxText(const std::string& message);

// The text the display check makes of a display text.
QString AfterValidation(const QString& display);
