#include "ApplicationIcon.h"

#include <QPixmap>

#include "calculatrice.xpm"

// QPixmap needs the application object to exist before this is called.
QIcon ApplicationIcon() { return QIcon(QPixmap(calculatrice_xpm)); }
