// What differs from one system to another at start-up: which window system
// the program runs on, chosen before the application object exists, and
// what the system needs once it exists. Platform.cpp serves X11 and
// Wayland, PlatformWindows.cpp Windows, PlatformWeb.cpp a browser; the
// build takes one of the three.
#pragma once

class QKeyEvent;
class QString;
class QWidget;

// In a browser, the window's starting scale (app/WindowFit.h). Elsewhere:
// where the user has not named a platform (QT_QPA_PLATFORM), an X display
// (DISPLAY) is preferred to a Wayland one: the X window system lets the
// window open at its designed place and with its designed frame, which a
// Wayland compositor decides for itself. Native Wayland serves where there
// is no X display. Sets QT_QPA_PLATFORM for Qt to read; changes nothing when
// the user set it. Keeps the toolkit a platform theme may load from
// presenting the program to screen readers a second time.
void ChoosePlatform();

// Once the application object exists, before the window is built. On
// Windows: the fonts shipped beside the program are made available, for a
// system without the design's "MS Sans Serif", and a settings-change
// broadcast (WM_SETTINGCHANGE, or "TaskbarCreated" when the shell restarts)
// rereads the separator. In a browser: the window's fonts compiled into the
// program are made available, the first frame is marked for the page, the
// window is fitted to the page at every change of its size
// (app/WindowFit.h), and a finger's long press opens the context menu
// (app/LongPressMenu.h).
// Elsewhere nothing: the locale does not change under a running program.
void AdaptToPlatform();

// How soon a screen reader should say a text given to TellPage.
enum class Urgency { Polite, Assertive };

// A text for the page around the program, where there is one: in a
// browser, whose Qt passes no announcement on to the page, it goes into one
// of the page's own live regions, which a screen reader reads (a result
// politely, a box's message at once). Elsewhere nothing: the accessibility
// layer carries it.
void TellPage(const QString& text, Urgency urgency);

// Tells the screen readers that an edit field's value changed, where they
// learn it so. On Windows a reader keeps its copy of an edit field's value by
// the field's Value property-changed events (UI Automation), which Windows'
// own edit raises on every change and Qt's line edit does not: they are
// raised. A reader speaks them for the field that has the focus, where they
// stand for what it echoes already, and not for one without, where the
// display's announcement tells the change: nothing is said twice. AT-SPI and
// a browser's page learn the value from the text's own events, which Qt
// sends: nothing more there.
void ShowValueChange(QWidget& field, const QString& value);

// Whether the key of a release that Qt did not mark as an auto-repeat is
// still held down, so that the release was one after all. An X server
// repeats a held key as a release and a press, which Qt marks only when it
// has the press in hand already; on X11 this asks the server for the keys
// held down. Wayland, Windows and a browser repeat with presses that Qt
// marks: false.
bool KeyStillHeld(const QKeyEvent& release);

// Shows the window with an empty caption where its title is empty. Qt gives
// a window whose title is empty the application's name as its caption (the
// executable's name); this clears the caption the window system shows, once
// the window exists and before it is shown. X11 and Windows; a Wayland
// compositor keeps what Qt told it, and a browser's Qt draws the caption
// itself from the title, empty or not.
void ShowEmptyCaption(QWidget& window);
