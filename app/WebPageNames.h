// The names the program and its web page (web/index.html, web/start.js)
// share: the live regions a screen reader hears the program through, and
// the event the program tells the page its end with. Defined here once;
// tests/web reads them from this file and checks the page holds them.
#pragma once

namespace web_page {

// Polite: the display's new text after a key.
inline constexpr char kPoliteRegion[] = "annonce";
// Assertive: a box's message.
inline constexpr char kAlertRegion[] = "alerte";
// Dispatched on the window when the program's last window closed.
inline constexpr char kClosedEvent[] = "calculatrice-closed";

}  // namespace web_page
