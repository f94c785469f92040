// Every accessible interface the program brings, installed in one place at
// start-up, right after the application object: the program's windows and
// boxes first (a box can open before the main window exists), then the
// display field and its announcements, which the window creates.
#pragma once

void InstallAccessibility();
