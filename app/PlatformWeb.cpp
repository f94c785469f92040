#include <emscripten/val.h>

#include <QGuiApplication>
#include <QObject>
#include <QString>

#include "FirstFrameMark.h"
#include "LongPressMenu.h"
#include "Platform.h"
#include "WebFonts.h"
#include "WindowFit.h"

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
    FitWindowToPage();
    OpenMenuOnLongPress();
    // Closing the window ends the program, but a page has no program's end
    // to show: it is told, and says so (web/start.js), where it would
    // otherwise stay blank.
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [] {
        emscripten::val::global("window").call<bool>(
            "dispatchEvent", emscripten::val::global("Event").new_(std::string("calculatrice-closed")));
    });
}

void TellPage(const QString& text, Urgency urgency) {
    // The page's two live regions (web/index.html). The same text twice in
    // a row is a change too, so that it is said again.
    emscripten::val region = emscripten::val::global("document").call<emscripten::val>(
        "getElementById", std::string(urgency == Urgency::Assertive ? "alerte" : "annonce"));
    if (region.isNull() || region.isUndefined()) return;
    std::string said = text.toStdString();
    if (region["textContent"].as<std::string>() == said) said += "\u00a0";
    region.set("textContent", said);
}

// A browser repeats a held key with presses alone, marked as repeats.
bool KeyStillHeld(const QKeyEvent& /*release*/) { return false; }

// Qt draws a browser's title bars itself, from the window's title.
void ShowEmptyCaption(QWidget& /*window*/) {}
