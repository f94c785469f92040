// No property of QLineEdit hides its selection; its palette's highlight
// roles are what draws it. Hidden, the selection takes the field's own
// colours; shown, the highlight, with a text that reads on it. These two
// roles are the display field's only own colours, worked out again from its
// window's whenever those change.
#pragma once

#include <QPalette>

// The field's palette, from its window's: only the two highlight roles set.
QPalette SelectionPalette(const QPalette& inherited, bool selectionVisible);
