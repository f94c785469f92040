#include "FirstFrameMark.h"

#include <emscripten.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            // The paint of this pass ends in a flush that asks for the next
            // animation frame: the frame after it has the window on screen.
            EM_ASM(requestAnimationFrame(() => requestAnimationFrame(() => performance.mark('qt-first-frame'))););
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void MarkFirstFrame() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(new FirstPaint);
}
