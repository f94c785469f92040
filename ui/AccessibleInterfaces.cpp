/*
 * Registers three accessibility factories with Qt; the static's initialiser runs once per process,
 * so repeated calls add no duplicates.
 */
#include "AccessibleInterfaces.h"

#include <QAccessible>

#include "AccessibleDisplay.h"
#include "ApplicationFactory.h"
#include "DisplayAnnouncement.h"

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ApplicationFactory);
        QAccessible::installFactory(DisplayFactory);
        QAccessible::installFactory(AnnouncementFactory);
        return true;
    }();
    (void)installed;
}
