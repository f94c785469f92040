#include "BoxIcon.h"

// Elsewhere than on Windows, the style's icons are the desktop's: its icon
// theme's under X11 and Wayland.
QPixmap BoxIcon(QMessageBox::Icon icon, int side, const QWidget* widget) { return StyleBoxIcon(icon, side, widget); }
