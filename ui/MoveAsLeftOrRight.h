// A one-line field: Up moves the caret as Left does, Down as Right does, with
// the modifiers the platform binds to those keys (Shift selects, Ctrl goes by
// word). Returns whether the key had such a meaning;
// the caller has checked that it is Up or Down.
#pragma once

class QKeyEvent;
class QLineEdit;

bool MoveAsLeftOrRight(QLineEdit& field, const QKeyEvent& event);
