#include "KeyButton.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

#include "MenuKey.h"

KeyButton::KeyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // Outside a dialog a push button is not "auto default" by itself; as one
    // it clicks on Enter and takes the default frame while it has the focus.
    setAutoDefault(true);
    // The focus comes with the left button only (see mousePressEvent).
    setFocusPolicy(Qt::TabFocus);
}

void KeyButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
    QPushButton::mousePressEvent(event);
}

void KeyButton::keyPressEvent(QKeyEvent* event) {
    if (KeyboardMenuRequested(*event)) {
        // A key has no menu of its own: the request goes to the window.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), mapToGlobal(QPoint(0, 0)),
                                  event->modifiers());
        QCoreApplication::sendEvent(window(), &request);
        return;
    }
    QPushButton::keyPressEvent(event);
}
