// Input as a user produces it, through the window system's entry point:
// keys to the focused window, text typed one character per key (any
// character, where QTest::keyClicks takes Latin-1 only), the clipboard.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

// One key, to the window that has the keyboard focus.
void Appuyer(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier);

// Types each character (a surrogate pair is one character) as one key whose
// text is that character.
void TaperCaracteres(const QString& texte);

// Puts the text on the clipboard and pastes it with Ctrl+V.
void Coller(const QString& texte);

// Closes every open menu, as Escape would.
void FermerLesMenus();

// The characters of a text, a surrogate pair counting as one.
QStringList Caracteres(const QString& texte);

// The offscreen platform cannot raise a window or grab the keyboard, and
// says so each time a menu opens; those two notices are dropped, every other
// message goes through.
void TaireLesAvertissementsDeLaPlateforme();
