/*
 * Builds the icon from compiled-in XPM data, reading no image file.
 */
#include "AppIcon.h"

#include <QPixmap>

#include "calculatrice.xpm"

QIcon IconeApplication() { return QIcon(QPixmap(calculatrice_xpm)); }
