#include "Platform.h"

#include <QByteArray>
#include <QtGlobal>

void ChoosePlatform() {
    // On a GNOME desktop Qt's platform theme starts GTK inside the program,
    // and GTK would announce the process to screen readers a second time,
    // as an application with no window.
    qputenv("NO_AT_BRIDGE", QByteArray("1"));

    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;  // Qt's own choice: Wayland if it can
    // X first; Wayland stays the fallback for an X display that does not
    // answer, but is not even looked for without a Wayland display, so that
    // a system without Qt's Wayland plugin hears nothing about it.
    qputenv("QT_QPA_PLATFORM", QByteArray(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland"));
}

void AdaptToPlatform() {}

void TellPage(const QString& /*text*/, Urgency /*urgency*/) {}
