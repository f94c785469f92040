// The icon of a message box: the stop sign of an error, the information
// sign of the about message, as the system draws them in its own boxes.
#pragma once

#include <QMessageBox>
#include <QPixmap>

class QWidget;

// The icon at side x side device-independent pixels, sharp at the widget's
// scale; a null pixmap for NoIcon.
QPixmap BoxIcon(QMessageBox::Icon icon, int side, const QWidget* widget);

// The same icon as the widget's style draws it (BoxIconStyle.cpp): what
// BoxIcon gives where the system has no pictures of its own to offer.
QPixmap StyleBoxIcon(QMessageBox::Icon icon, int side, const QWidget* widget);
