// Where a top-level window opens: its outer corner, frame included, at a
// given point of the screen.
#pragma once

#include <QPoint>

class QWidget;

// Call before the window is first shown; its size may change afterwards,
// the corner stays.
void PlaceWindow(QWidget* window, QPoint corner);
