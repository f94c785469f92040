#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#ifndef UNICODE
#define UNICODE  // the icon names (IDI_ERROR...) as wide texts
#endif
#include <windows.h>

#include <QImage>
#include <QWidget>
#include <cmath>

#include "BoxIcon.h"

// The icons of Windows' own message boxes, which user32 holds. Qt's style
// asks the shell for its stock icons instead: the same pictures on Windows
// 10 and 11, but a shell without them (Wine's) answers with a plain
// document, which would stand where the stop sign belongs.
QPixmap BoxIcon(QMessageBox::Icon icon, int side, const QWidget* widget) {
    LPCWSTR system = nullptr;
    switch (icon) {
        case QMessageBox::Information: system = IDI_INFORMATION; break;
        case QMessageBox::Warning: system = IDI_WARNING; break;
        case QMessageBox::Critical: system = IDI_ERROR; break;
        case QMessageBox::Question: system = IDI_QUESTION; break;
        case QMessageBox::NoIcon: return {};
    }
    // In the screen's own pixels: Windows picks the picture of that size,
    // or scales the nearest one.
    const qreal ratio = widget->devicePixelRatioF();
    const int pixels = static_cast<int>(std::lround(side * ratio));
    if (auto handle = static_cast<HICON>(LoadImageW(nullptr, system, IMAGE_ICON, pixels, pixels, 0))) {
        QImage image = QImage::fromHICON(handle);
        DestroyIcon(handle);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            return QPixmap::fromImage(image);
        }
    }
    return StyleBoxIcon(icon, side, widget);
}
