// How the program's windows are shown where a browser differs from a
// desktop: WindowShowing.cpp serves X11, Wayland and Windows,
// WindowShowingWeb.cpp a browser; the build takes one of the two.
#pragma once

#include <QDialog>
#include <memory>

class QWidget;

// Shows the main window at its designed size and place. A browser's Qt
// would otherwise spread it over the whole page.
void ShowMainWindow(QWidget& window);

// Shows `box` application-modal and lets it go once it is closed, then
// `heldWhileOpen`. On a desktop it waits in the box's own event loop and
// returns when the box is closed. A browser has no nested event loop: it
// returns at once, and the box closes later by itself.
void ShowModalBox(std::unique_ptr<QDialog> box, std::shared_ptr<void> heldWhileOpen);
