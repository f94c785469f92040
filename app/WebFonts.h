// In a browser the program has no fonts of the system to draw with, and
// the Qt it is built with carries none: the window's font, DejaVu Sans
// Condensed in regular and bold, and DejaVu Sans, the application's
// default font that the boxes and the menu are drawn in as on the
// desktop, are compiled into it, cut down to the Windows-1252 characters
// that the window and its texts use.
#pragma once

// Makes the compiled-in fonts available and puts the window's in place of
// "MS Sans Serif", as the fonts beside the program do on Windows. Once the
// application object exists.
void AddCompiledFonts();
