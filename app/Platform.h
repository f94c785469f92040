// Which window system the program runs on, chosen before the application
// object exists.
#pragma once

// Where the user has not named a platform (QT_QPA_PLATFORM), an X display
// (DISPLAY) is preferred to a Wayland one: the X window system lets the
// window open at its designed place and with its designed frame, which a
// Wayland compositor decides for itself. Native Wayland serves where there
// is no X display. Sets QT_QPA_PLATFORM for Qt to read; changes nothing when
// the user set it. Keeps the toolkit a platform theme may load from
// presenting the program to screen readers a second time.
void ChoosePlatform();
