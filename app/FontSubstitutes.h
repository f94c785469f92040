// The design's font and what stands in for it where the system lacks it.
// Debian has no "MS Sans Serif", nor has Wine or a browser: DejaVu Sans
// Condensed stands in, 13 pixels high at 11 like the original, so the
// designed layout applies unscaled, and nearly as narrow, so the captions
// fit their keys. Where the system has the design's font, Qt takes it.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The family the window is designed in.
inline constexpr char kDesignFont[] = "MS Sans Serif";

// The design's font at a size in pixels, sans-serif wherever neither it
// nor its stand-in is there.
QFont DesignFont(int pixels, bool bold);

// Puts the stand-in in place of the design's font: first the families of
// the stand-in's files (app/StandInFonts.txt) in `folder`, when one is
// given (beside the program on Windows, ":/fonts" for the fonts compiled
// into it), then the stand-in as a system installs it. Returns the families
// the files held, for other missing fonts to fall back to. Once the
// application object exists; calling it again adds nothing.
QStringList SubstituteDesignFont(const QString& folder = QString());
