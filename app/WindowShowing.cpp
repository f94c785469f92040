/*
 * Shows the program's windows on a desktop, where a modal box blocks its caller.
 */
#include "WindowShowing.h"

#include <QWidget>

void ShowMainWindow(QWidget& window) { window.show(); }

void ShowModalBox(std::unique_ptr<QDialog> box, std::shared_ptr<void> heldWhileOpen) {
    box->exec();
    box.reset();
    heldWhileOpen.reset();
}
