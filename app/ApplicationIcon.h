// The program's one picture (32 x 32, 16 colours): the application icon and
// the main window's icon. The same file is installed for the desktop entry.
#pragma once

#include <QIcon>

QIcon ApplicationIcon();
