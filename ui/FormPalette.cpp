/*
 * Derives the window's palette from the application's, and the clear key's from the window's, so a
 * colour change has to go through them in that order.
 */
#include "FormPalette.h"

#include "ContrastRatio.h"

QPalette FormPalette(const QPalette& application) {
    QPalette p = application;
    // setBrush marks each role it writes as the palette's own; bits copied from the application
    // would mark others too.
    p.setResolveMask(0);
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setBrush(group, QPalette::Window, application.brush(group, QPalette::Button));
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // `application` still holds the unswapped Window brush, hence Button here as well.
        const QPalette::ColorRole source = r == QPalette::Window ? QPalette::Button : r;
        p.setBrush(QPalette::Disabled, r, application.brush(QPalette::Active, source));
    }
    return p;
}

QPalette ClearKeyPalette(const QPalette& form) {
    QPalette p;  // only its text colour is its own
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool blackReadable =
            ContrastRatio(Qt::black, form.color(group, QPalette::Button)) >= kMinimumContrast;
        p.setColor(group, QPalette::ButtonText,
                   blackReadable ? QColor(Qt::black) : form.color(group, QPalette::ButtonText));
    }
    return p;
}
