// When a page first shows the program's window: a browser tells when a
// page was opened, but not when the window Qt draws inside it appeared.
// After the first paint the window is drawn on the next animation frame;
// the frame after that marks the time in the page's performance timeline
// as "qt-first-frame", where a benchmark or a test reads it
// (performance.getEntriesByName). Browser builds only.
#pragma once

// Watches for the first paint of the program's widgets. Once the
// application object exists, before the first window is shown.
void MarkFirstFrame();
