#include "LongPressMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDevice>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace {

bool ByFinger(const QMouseEvent& event) {
    const QPointingDevice* device = event.pointingDevice();
    return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

// Qt turns a finger's touch into the left button's press, moves and release
// for a widget that takes no touch events, as every widget here: the hold
// is timed between them.
class LongPress final : public QObject {
public:
    LongPress() {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &LongPress::Open);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        // A finger put down soon after the one before comes as a double
        // click, even far from it (Qt's touch in a browser): it is held all
        // the same.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto& press = static_cast<const QMouseEvent&>(*event);
            auto* widget = qobject_cast<QWidget*>(watched);
            // The press goes to the widget under the finger first, and then
            // up its parents as long as it is ignored: the first is timed.
            if (widget != nullptr && press.button() == Qt::LeftButton && ByFinger(press) && !timer_.isActive()) {
                target_ = widget;
                start_ = press.globalPosition().toPoint();
                timer_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
            }
            break;
        }
        case QEvent::MouseMove:
            if (timer_.isActive() &&
                (static_cast<const QMouseEvent*>(event)->globalPosition().toPoint() - start_).manhattanLength() >
                    QApplication::startDragDistance())
                timer_.stop();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TouchCancel:
            timer_.stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Open() {
        QWidget* widget = target_;
        // A press outside an open menu goes to the menu, which closes on
        // it: the finger still held is then on what lies under it, which
        // gets its own menu, as a right click there would.
        if (widget == nullptr || !widget->isVisible()) widget = QApplication::widgetAt(start_);
        if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) return;
        // The key under the finger is let go, not clicked: its release goes
        // to the menu.
        if (auto* key = qobject_cast<QAbstractButton*>(widget)) key->setDown(false);
        QContextMenuEvent request(QContextMenuEvent::Mouse, widget->mapFromGlobal(start_), start_);
        QCoreApplication::sendEvent(widget, &request);
    }

    QTimer timer_;
    QPointer<QWidget> target_;
    QPoint start_;
};

}  // namespace

void OpenMenuOnLongPress() {
    auto* press = new LongPress;
    press->setParent(qApp);
    qApp->installEventFilter(press);
}
