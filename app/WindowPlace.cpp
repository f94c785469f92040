#include "WindowPlace.h"

#include <QWidget>

// A top-level window's position is that of its frame (QWidget::move), which
// the X window manager honours.
void PlaceWindow(QWidget* window, QPoint corner) { window->move(corner); }
