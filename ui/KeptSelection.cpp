#include "KeptSelection.h"

#include <optional>

namespace {

using State = KeptSelection::State;
using Event = KeptSelection::Event;
using Action = KeptSelection::Action;

struct Row {
    std::optional<State> from;  // none: whatever the state
    Event event;
    State next;
    unsigned before;
    unsigned after;
};

constexpr unsigned kNone = Action::None;
constexpr unsigned kNote = Action::NoteSelection;
constexpr unsigned kShow = Action::ShowSelection;
constexpr unsigned kSelectAll = Action::SelectAll;
constexpr unsigned kRestore = Action::RestoreSelection;
constexpr unsigned kHide = Action::HideSelection;
constexpr std::nullopt_t kAny = std::nullopt;

// The first row that matches is taken; an event no row lists for the state
// changes nothing and asks for nothing.
constexpr Row kTable[] = {
    // from                   event                       next                    before  after
    //
    // The focus comes in. After a while away it is a return: the selection
    // comes back as it was, however the focus came. Otherwise it is a new
    // entry: the whole text gets selected, unless a mouse button brought the
    // focus (the button, known at its press, decides). Either way the
    // selection shows, and is the field's own until the user changes it.
    {State::Away,             Event::FocusIn,             State::Entering,        kShow, kRestore},
    {State::Away,             Event::FocusInByMouse,      State::Entering,        kShow, kRestore},
    {kAny,                    Event::FocusIn,             State::Entering,        kShow, kSelectAll},
    {kAny,                    Event::FocusInByMouse,      State::EnteringByMouse, kShow, kNone},
    {State::Entering,         Event::EntryDone,           State::EntrySelection,  kNone, kNone},
    {State::EnteringByMouse,  Event::EntryDone,           State::MouseEntry,      kNone, kNone},

    // The press after a mouse-brought focus: a left click places the caret
    // (Qt's handler), any other button selects the whole text.
    {State::MouseEntry,       Event::LeftPress,           State::EntrySelection,  kNone, kNone},
    {State::MouseEntry,       Event::OtherPress,          State::EntrySelection,  kNone, kSelectAll},

    // Any change of the selection once the focus is in is the user's.
    {State::EntrySelection,   Event::SelectionChanged,    State::UserSelection,   kNone, kNone},
    {State::MouseEntry,       Event::SelectionChanged,    State::UserSelection,   kNone, kNone},

    // The focus leaves. The selection is noted, and put back if Qt dropped
    // it (Qt drops it when the user moves on, and may still drop it later,
    // when the window comes back active with the focus elsewhere). Without
    // the focus it is kept but not shown, except under the field's own menu,
    // which acts on it.
    {kAny,                    Event::FocusOutMovingOn,    State::MovedOn,         kNote, kRestore | kHide},
    {kAny,                    Event::FocusOutForAWhile,   State::Away,            kNote, kRestore | kHide},
    {kAny,                    Event::FocusOutToMenu,      State::Away,            kNote, kRestore},

    // Once another control of the window has had the focus, the field's next
    // focus is a new entry, however it lost the focus.
    {State::Away,             Event::OtherControlFocused, State::MovedOn,         kNone, kNone},
};

}  // namespace

KeptSelection::Step KeptSelection::On(Event event) {
    for (const Row& row : kTable) {
        if (row.event != event || (row.from && *row.from != state_)) continue;
        state_ = row.next;
        return {row.next, row.before, row.after};
    }
    return {state_, kNone, kNone};
}

bool KeptSelection::IsEntrySelection() const {
    switch (state_) {
        case State::Entering:
        case State::EnteringByMouse:
        case State::EntrySelection:
        case State::MouseEntry:
            return true;
        case State::MovedOn:
        case State::Away:
        case State::UserSelection:
            return false;
    }
    return false;
}
