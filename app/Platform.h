// What differs from one system to another at start-up: which window system
// the program runs on, chosen before the application object exists, and
// what the system needs once it exists. Platform.cpp serves X11 and
// Wayland, PlatformWindows.cpp Windows, PlatformWeb.cpp a browser; the
// build takes one of the three.
#pragma once

// Where the user has not named a platform (QT_QPA_PLATFORM), an X display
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
// program are made available, and the first frame is marked for the page.
// Elsewhere nothing: the locale does not change under a running program.
void AdaptToPlatform();

class QString;

// How soon a screen reader should say a text given to TellPage.
enum class Urgency { Polite, Assertive };

// A text for the page around the program, where there is one: in a
// browser, whose Qt passes no announcement on to the page, it goes into one
// of the page's own live regions, which a screen reader reads (a result
// politely, a box's message at once). Elsewhere nothing: the accessibility
// layer carries it.
void TellPage(const QString& text, Urgency urgency);
