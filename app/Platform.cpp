#include "Platform.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QtGlobal>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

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

void ShowValueChange(QWidget& /*field*/, const QString& /*value*/) {}

#if QT_CONFIG(xcb)
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace
#endif

bool KeyStillHeld(const QKeyEvent& release) {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const auto keycode = release.nativeScanCode();
    if (x11 == nullptr || keycode == 0 || keycode > 255) return false;
    xcb_connection_t* connection = x11->connection();
    xcb_query_keymap_reply_t* keymap =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (keymap == nullptr) return false;
    const bool held = (keymap->keys[keycode / 8] >> (keycode % 8)) & 1;
    std::free(keymap);
    return held;
#else
    Q_UNUSED(release);
    return false;
#endif
}

void ShowEmptyCaption(QWidget& window) {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Both names a window manager reads: the ICCCM's and the EWMH's.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netName, utf8, 8, 0, nullptr);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
