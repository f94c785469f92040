// The window's colours, taken from the application's palette whenever the
// desktop's colours change.
#pragma once

#include <QPalette>

// The window's own colours, from the application's: its background is the
// button face, and, as the window is disabled only while a box is open, its
// disabled look is its active one. Only these roles are its own; the rest
// follows the application's palette by itself.
QPalette FormPalette(const QPalette& application);

// "Clear" is written in black, where black reads on the key's face; on a face
// too dark for it (a dark or high-contrast style), in the keys' text colour.
QPalette ClearKeyPalette(const QPalette& form);
