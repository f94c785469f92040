// Input as a user produces it, through the window system's entry point:
// keys to the focused window, text typed one character per key (any
// character, where QTest::keyClicks takes Latin-1 only), the clipboard.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

// One key, to the window that has the keyboard focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types each character (a surrogate pair is one character) as one key whose
// text is that character.
void TypeCharacters(const QString& text);

// Puts the text on the clipboard and pastes it with Ctrl+V.
void Paste(const QString& text);

// Closes every open menu, as Escape would.
void CloseMenus();

// The characters of a text, a surrogate pair counting as one.
QStringList Characters(const QString& text);

// The offscreen platform cannot raise a window or grab the keyboard, and
// says so each time a menu opens; those two notices are dropped, every other
// message goes through.
void SilencePlatformWarnings();
