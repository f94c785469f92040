#include "KeyButton.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

#include "KeyboardMenuRequested.h"
#include "Platform.h"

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
    // A press of Space while the key is down already is Space's auto-repeat,
    // marked as one or not.
    if (event->key() == Qt::Key_Space && isDown()) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void KeyButton::keyReleaseEvent(QKeyEvent* event) {
    // An auto-repeat's release that Qt took for the real one: the key stays
    // down, and the click waits for Space to come up.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown() && KeyStillHeld(*event)) {
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
