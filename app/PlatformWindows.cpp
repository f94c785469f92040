#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

#include "FontSubstitutes.h"
#include "Platform.h"
#include "Runtime.h"

namespace {

// The regional settings may change while the program runs: Windows then
// broadcasts WM_SETTINGCHANGE (formerly WM_WININICHANGE, the same number) to
// every top-level window, and a restarted shell sends "TaskbarCreated". Each
// rereads the separator; the next key uses it.
class SettingsChangeFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (eventType != "windows_generic_MSG") return false;
        const UINT id = static_cast<const MSG*>(message)->message;
        if (id == WM_SETTINGCHANGE || (taskbarCreated_ != 0 && id == taskbarCreated_)) RereadDecimalSeparator();
        return false;  // Qt handles the broadcast too
    }

private:
    const UINT taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
};

// The boxes and menus take the fonts of the system's settings (the message
// font, the menu font). Where Windows names a family it does not have, as
// Wine's settings name "MS Shell Dlg" without the font, Qt would fall back to
// whatever comes first, often a serif: the shipped font stands in, as it
// does for the window. A family that is there is left alone, so on Windows
// the system's own font wins.
void StandInForMissingSystemFonts(const QStringList& shipped) {
    // Only Windows' own platform reads the system's settings (not offscreen).
    if (shipped.isEmpty() || QGuiApplication::platformName() != QLatin1String("windows")) return;
    const QStringList installed = QFontDatabase::families();
    const auto missing = [&installed](const QString& family) {
        return !family.isEmpty() && !installed.contains(family, Qt::CaseInsensitive);
    };
    const QFont systemFonts[] = {QApplication::font(), QApplication::font("QMenu"),
                                 QApplication::font("QMessageBox")};
    for (const QFont& font : systemFonts)
        if (missing(font.family())) QFont::insertSubstitutions(font.family(), shipped);
}

}  // namespace

void ChoosePlatform() {
    // Qt's own choice, its Windows platform; nothing to decide.
}

void AdaptToPlatform() {
    static bool adapted = false;
    if (adapted || QCoreApplication::instance() == nullptr) return;
    adapted = true;

    // The stand-in for the design's font lies beside the program. Without it
    // a Windows lacking the design's font (Wine has none) would draw the
    // window in whatever family it falls back to.
    StandInForMissingSystemFonts(SubstituteDesignFont(QCoreApplication::applicationDirPath()));

    static SettingsChangeFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

void TellPage(const QString& /*text*/, Urgency /*urgency*/) {}

void ShowValueChange(QWidget& field, const QString& value) {
    if (!QAccessible::isActive()) return;
    // A text value: Qt's UI Automation raises it as the Value pattern's.
    QAccessibleValueChangeEvent event(&field, value);
    QAccessible::updateAccessibility(&event);
}

// Windows repeats a held key with presses alone, marked as repeats.
bool KeyStillHeld(const QKeyEvent&) { return false; }

void ShowEmptyCaption(QWidget& window) { SetWindowTextW(reinterpret_cast<HWND>(window.winId()), L""); }
