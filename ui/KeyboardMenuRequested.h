// The keyboard's request for a context menu.
#pragma once

#include <QKeyEvent>

// Shift+F10: the platform sends no context menu event for it.
inline bool KeyboardMenuRequested(const QKeyEvent& key) {
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}
