// The program's window fitted to the page it runs in (a browser only).
//
// Where the page has room for the window at its designed place and size
// and is used with a mouse, the window stands there as on the desktop.
// Elsewhere (a phone, a tablet, a small browser window, the installed app)
// the window is scaled as large as the page allows, whole, with the
// design's proportions, and centred; in the installed app it has no title
// bar of its own, the system's standing above it. The scale is Qt's
// per-screen scale factor, taken from the logical DPI that the page hands
// Qt (its "qtFontDpi"): Qt then draws every pixel of the design with as
// many of the screen's as the scale and the device-pixel ratio give, so
// the window stays sharp at any scale. The fit is made again at every
// change of the page's size (a resize, a rotation), and no top-level
// window can be moved off the page, by its title bar or otherwise.
#pragma once

// Before the application object exists: the scale the window starts with,
// that of its design.
void PrepareWindowFit();

// Once the application object exists, before the window is shown: the
// first top-level window shown is the one fitted.
void FitWindowToPage();
