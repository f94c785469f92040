#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "WindowPlace.h"

// Windows places a window by its outer rectangle, frame included, as a
// program that calls CreateWindow or SetWindowPos at a corner gets it. Qt
// places a framed window as if part of its border were invisible, as
// Windows 10 draws it, and puts the window that much further left (by the
// width of the sizing border: where the border is all visible, as under
// Wine, the client area lands where the frame should be). So the client
// area is placed instead, at the corner plus the frame's width and height,
// which the window, created but still hidden, tells.
void PlaceWindow(QWidget* window, QPoint corner) {
    window->move(corner);  // created on the screen of that corner
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;  // offscreen: no frame
    const auto handle = reinterpret_cast<HWND>(window->winId());
    RECT outer{};
    POINT client{0, 0};
    if (!GetWindowRect(handle, &outer) || !ClientToScreen(handle, &client)) return;
    const qreal ratio = window->devicePixelRatioF();
    const QPoint frame(static_cast<int>(std::lround((client.x - outer.left) / ratio)),
                       static_cast<int>(std::lround((client.y - outer.top) / ratio)));
    window->setGeometry(QRect(corner + frame, window->size()));
}
