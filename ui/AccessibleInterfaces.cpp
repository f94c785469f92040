#include "AccessibleInterfaces.h"

#include <QAccessible>

#include "Accessibility.h"
#include "DisplayAnnouncement.h"
#include "DisplayEdit.h"

void InstallerAccessibilite() {
    static const bool installees = [] {
        QAccessible::installFactory(FabriqueApplication);
        QAccessible::installFactory(FabriqueAffichage);
        QAccessible::installFactory(FabriqueAnnonce);
        return true;
    }();
    (void)installees;
}
