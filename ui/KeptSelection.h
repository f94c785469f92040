// The display field's focus rules, in one place and without Qt: whether the
// focus coming in is a new entry (the whole text selected, or the caret where
// a left click falls) or a return (the selection the field had, back again);
// whether the selection is the field's own or the user's; when the selection
// shows; and the selection kept while the focus is elsewhere.
//
// The field turns each Qt event into an Event, hands it to On(), and does the
// returned actions around Qt's own handling of that event: `before` first,
// then Qt's handler, then `after`. The transitions are the table in
// KeptSelection.cpp.
#pragma once

#include <cstdint>

class KeptSelection {
public:
    enum class State : std::uint8_t {
        MovedOn,          // no focus; the next focus is a new entry
        Away,             // no focus for a while; the next focus is a return
        Entering,         // inside the field's focus-in handling
        EnteringByMouse,  // the same, the focus brought by a mouse button
        EntrySelection,   // focused; the selection is the one made or brought back on entry
        MouseEntry,       // the same, and the button's press (which decides) yet to come
        UserSelection,    // focused; the user changed the selection since
    };

    enum class Event : std::uint8_t {
        FocusIn,              // Tab, Shift+Tab, an arrow from a key, a program's request, a window coming back
        FocusInByMouse,       // a mouse button gave the focus
        EntryDone,            // the focus-in handling is over (its own selection changes were no edits)
        FocusOutMovingOn,     // the user moved on
        FocusOutForAWhile,    // another window became active, or the field was disabled (as while a box is open)
        FocusOutToMenu,       // a menu opened: the selection it acts on stays in view
        OtherControlFocused,  // another control of the field's window took the focus
        SelectionChanged,     // while the field has the focus
        LeftPress,
        OtherPress,           // the right or middle button
    };

    // What the field does; several may be asked at once, done in this order.
    enum Action : unsigned {
        None = 0,
        NoteSelection = 1u << 0,     // keep the current selection (or none) for the focus's return
        ShowSelection = 1u << 1,
        SelectAll = 1u << 2,
        RestoreSelection = 1u << 3,  // bring back the kept selection, if the field has none
        HideSelection = 1u << 4,
    };

    struct Step {
        State next;
        unsigned before;  // done before Qt's own handling of the event
        unsigned after;   // done after it
    };

    // Moves on to the event's state; returns the step taken.
    Step On(Event event);

    State Now() const { return state_; }

    // Whether the selection is the one the field made, or brought back, when
    // the focus came in, rather than one the user made since. (Meaningful
    // while the field has the focus.)
    bool IsEntrySelection() const;

    // The selection kept while the focus is away: where it starts (the
    // anchor) and where the caret stands. Empty when there was none.
    struct Range {
        int anchor = 0;
        int cursor = 0;
        bool Empty() const { return anchor == cursor; }
        bool operator==(const Range&) const = default;
    };
    void Keep(Range range) { kept_ = range; }
    // A kept selection means nothing once the text has changed.
    void Forget() { kept_ = {}; }
    Range Kept() const { return kept_; }

private:
    State state_ = State::MovedOn;
    Range kept_;
};
