/*
 * Turns a message box icon into the matching standard picture of the widget's own style.
 */
#include <QStyle>
#include <QWidget>

#include "BoxIcon.h"

QPixmap StyleBoxIcon(QMessageBox::Icon icon, int side, const QWidget* widget) {
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    switch (icon) {
        case QMessageBox::Information: standard = QStyle::SP_MessageBoxInformation; break;
        case QMessageBox::Warning: standard = QStyle::SP_MessageBoxWarning; break;
        case QMessageBox::Critical: standard = QStyle::SP_MessageBoxCritical; break;
        case QMessageBox::Question: standard = QStyle::SP_MessageBoxQuestion; break;
        case QMessageBox::NoIcon: return {};
    }
    // The widget must not be null: its style is asked here. The pixmap can come out smaller than
    // side when the icon has no larger picture.
    return widget->style()->standardIcon(standard, nullptr, widget).pixmap(side, side);
}
