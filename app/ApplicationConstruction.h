// What the application object is built from, whatever the command line says:
// the program takes no arguments, so Qt's own options (-reverse, -style,
// -qwindowgeometry, -platform...) never reach it (the QT_* environment
// variables still do); and a platform that cannot start (no display) ends
// the program with our message alone and exit code 1 instead of Qt's lines
// and abort (QT_DEBUG_PLUGINS=1 or QT_LOGGING_RULES bring Qt's lines back).
#pragma once

// The argument count and vector Qt gets: the program's name alone. Both live
// for the whole run, as Qt requires. Until FinishConstruction() is called, a
// fatal message from Qt ends the program with exit code 1, and Qt's other
// messages are held back.
int& ArgcWithoutOptions(char** argv);
char** ArgvWithoutOptions();

// The application object is built: the held-back messages go out, and Qt's
// fatal messages are Qt's again.
void FinishConstruction();
