// The display text and the error messages are 8-bit Windows-1252; Qt's
// widgets hold Unicode. These are the two crossings.
#pragma once

#include <QString>
#include <string>

QString FromWindows1252(const std::string& bytes);

// A character Windows-1252 lacks becomes '?'.
std::string ToWindows1252(const QString& text);

// The text as the engine reads it, shown back: each character Windows-1252
// lacks (a surrogate pair counting as one) becomes '?'. A caret position
// inside the text is moved along with it. Returns whether anything changed.
bool ReduceToWindows1252(QString& text, int& position);
