// The display text and the error messages are 8-bit Windows-1252; Qt's
// widgets hold Unicode. These are the two crossings.
#pragma once

#include <QString>
#include <string>

QString DepuisWindows1252(const std::string& octets);

// A character Windows-1252 lacks becomes '?'.
std::string VersWindows1252(const QString& texte);

// The text as the engine reads it, shown back: each character Windows-1252
// lacks (a surrogate pair counting as one) becomes '?'. A caret position
// inside the text is moved along with it. Returns whether anything changed.
bool RamenerAWindows1252(QString& texte, int& position);
