/*
 * Sends accessibility focus events by hand: one at once for an open menu, one queued each time the
 * menu hides.
 */
#include "MenuFocusEvents.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>

void TellFocusIntoMenu(QMenu& menu, const QAction* highlighted) {
    if (!QAccessible::isActive() || !menu.isVisible()) return;
    QAccessibleEvent focus(&menu, QAccessible::Focus);
    // An action not in this menu gives -1, which QAccessibleEvent takes as no child: the menu
    // itself.
    if (highlighted != nullptr) focus.setChild(static_cast<int>(menu.actions().indexOf(highlighted)));
    QAccessible::updateAccessibility(&focus);
}

void TellFocusBackWhenMenuCloses(QMenu& menu) {
    // Queued: the focus is known only once the menu has gone.
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [] {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QWidget* focus = QApplication::focusWidget();
                // Tested when the queued call runs, so a modal box opened by the chosen item
                // already counts and keeps the focus announcement.
                if (focus == nullptr || QApplication::activeModalWidget() != nullptr ||
                    QApplication::activePopupWidget() != nullptr || !QAccessible::isActive())
                    return;
                QAccessibleEvent returning(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&returning);
            },
            Qt::QueuedConnection);
    });
}
