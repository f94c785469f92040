// What a screen reader is told of the focus around the context menu, which
// Qt's own events leave out.
#pragma once

class QAction;
class QMenu;

// The menu has just opened: the focus went into it, onto the item
// `highlighted` when one is (nullptr: none). Nothing when no reader listens.
void TellFocusIntoMenu(QMenu& menu, const QAction* highlighted);

// From now on, whenever the menu closes with no box or other menu opening,
// the reader is told the focus is back on the control that had it.
void TellFocusBackWhenMenuCloses(QMenu& menu);
