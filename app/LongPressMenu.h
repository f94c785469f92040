// A long press of a finger opens the context menu, as a right click does
// (a browser only: phones and tablets open a thing's menu so).
#pragma once

// Once the application object exists. A finger held still on a widget for
// the platform's press-and-hold time sends it the context menu request a
// right click sends, and a key pressed so is let go without a click.
void OpenMenuOnLongPress();
