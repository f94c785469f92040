#include <emscripten/val.h>

#include <QGuiApplication>
#include <QObject>
#include <QString>

#include "FirstFrameMark.h"
#include "LongPressMenu.h"
#include "Platform.h"
#include "WebFonts.h"
#include "WebPageNames.h"
#include "WindowFit.h"

namespace {

emscripten::val Region(const char* id) {
    return emscripten::val::global("document").call<emscripten::val>("getElementById", std::string(id));
}

// A page without one of the program's live regions leaves a screen reader
// deaf to it: said on the console, as an error, which the page's checks
// fail on.
bool RegionMissing(const char* id) {
    emscripten::val region = Region(id);
    if (!region.isNull() && !region.isUndefined()) return false;
    emscripten::val::global("console").call<void>(
        "error", std::string("calculatrice: the page has no live region #") + id);
    return true;
}

}  // namespace

void ChoosePlatform() {
    // Qt's WebAssembly platform, the only one in a browser.
    PrepareWindowFit();
}

void AdaptToPlatform() {
    static bool adapted = false;
    if (adapted) return;
    adapted = true;
    AddCompiledFonts();
    MarkFirstFrame();
    RegionMissing(web_page::kPoliteRegion);
    RegionMissing(web_page::kAlertRegion);
    FitWindowToPage();
    OpenMenuOnLongPress();
    // Closing the window ends the program, but a page has no program's end
    // to show: it is told, and says so (web/start.js), where it would
    // otherwise stay blank.
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [] {
        emscripten::val::global("window").call<bool>(
            "dispatchEvent", emscripten::val::global("Event").new_(std::string(web_page::kClosedEvent)));
    });
}

void TellPage(const QString& text, Urgency urgency) {
    // The page's two live regions (web/index.html). The same text twice in
    // a row is a change too, so that it is said again.
    const char* id = urgency == Urgency::Assertive ? web_page::kAlertRegion : web_page::kPoliteRegion;
    if (RegionMissing(id)) return;
    emscripten::val region = Region(id);
    std::string said = text.toStdString();
    if (region["textContent"].as<std::string>() == said) said += "\u00a0";
    region.set("textContent", said);
}

void ShowValueChange(QWidget& /*field*/, const QString& /*value*/) {}

// A browser repeats a held key with presses alone, marked as repeats.
bool KeyStillHeld(const QKeyEvent& /*release*/) { return false; }

// Qt draws a browser's title bars itself, from the window's title.
void ShowEmptyCaption(QWidget& /*window*/) {}
