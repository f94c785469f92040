#include "WindowShowing.h"

#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>
#include <algorithm>

void ShowMainWindow(QWidget& window) {
    // A browser's Qt shows a window over the whole page unless told
    // otherwise: the window keeps its designed size and place, moved in as
    // far as a smaller page needs. Its frame, which Qt draws, is known only
    // once it is shown: the place asked for before is then given to the
    // frame's corner, as on the desktop.
    const QPoint corner = window.pos();
    window.showNormal();
    if (const QScreen* screen = window.screen()) {
        const QRect page = screen->availableGeometry();
        const QSize frame = window.frameGeometry().size();
        window.move(std::max(page.left(), std::min(corner.x(), page.right() + 1 - frame.width())),
                    std::max(page.top(), std::min(corner.y(), page.bottom() + 1 - frame.height())));
    }
}

void ShowModalBox(std::unique_ptr<QDialog> box, std::shared_ptr<void> heldWhileOpen) {
    // A browser runs no nested event loop unless the whole program is built
    // to suspend and resume its stack (Asyncify), which instruments every
    // function that may be on the stack then: a larger and slower program
    // for one wait. Nothing follows a box in this program but the end of
    // the event that opened it, so the box is shown without waiting: it is
    // modal all the same, the windows stay disabled until it closes, and
    // closing it gives back what the desktop's return does.
    box->setWindowModality(Qt::ApplicationModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box.get(), &QDialog::finished, box.get(),
                     [held = std::move(heldWhileOpen)]() mutable { held.reset(); });
    box.release()->open();
}
