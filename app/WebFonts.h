// In a browser the program has no fonts of the system to draw with: the
// window's font, DejaVu Sans Condensed in regular and bold, is compiled into
// it, cut down to the Windows-1252 characters that the window and its texts
// use (anything else falls back to the DejaVu Sans that Qt itself carries).
#pragma once

// Makes the compiled-in fonts available and puts them in place of "MS Sans
// Serif", as the fonts beside the program do on Windows. Once the
// application object exists.
void AddCompiledFonts();
