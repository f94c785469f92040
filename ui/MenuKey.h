// The keyboard's request for a context menu.
#pragma once

#include <QKeyEvent>

// Shift+F10: the platform sends no context menu event for it.
inline bool DemandeDeMenuAuClavier(const QKeyEvent& touche) {
    return touche.key() == Qt::Key_F10 && touche.modifiers() == Qt::ShiftModifier;
}
