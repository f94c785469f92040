// The display field's focus rules, alone: from a fresh field, a sequence of
// events; then the state reached, whether the selection counts as the one
// the field made on entry, and what the last event asked the field to do
// before and after Qt's own handling of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KeptSelection.h"

namespace {

using State = KeptSelection::State;
using Event = KeptSelection::Event;
using Action = KeptSelection::Action;

struct Case {
    const char* name;
    std::vector<Event> events;
    State state;
    bool entrySelection;  // IsEntrySelection() at the end
    unsigned before;  // of the last event
    unsigned after;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr unsigned kNote = Action::NoteSelection;
constexpr unsigned kShow = Action::ShowSelection;
constexpr unsigned kSelectAll = Action::SelectAll;
constexpr unsigned kRestore = Action::RestoreSelection;
constexpr unsigned kHide = Action::HideSelection;

// Shorthands for the sequences.
constexpr Event kIn = Event::FocusIn;
constexpr Event kInByMouse = Event::FocusInByMouse;
constexpr Event kDone = Event::EntryDone;
constexpr Event kMoveOn = Event::FocusOutMovingOn;
constexpr Event kAWhile = Event::FocusOutForAWhile;
constexpr Event kMenu = Event::FocusOutToMenu;
constexpr Event kOther = Event::OtherControlFocused;
constexpr Event kChanged = Event::SelectionChanged;
constexpr Event kLeft = Event::LeftPress;
constexpr Event kRight = Event::OtherPress;

const Case kCases[] = {
    // A new entry.
    {"TabIntoAFreshFieldSelectsAll", {kIn}, State::Entering, true, kShow, kSelectAll},
    {"SelectAllOnEntryIsNoUserSelection", {kIn, kChanged, kDone}, State::EntrySelection, true, 0, 0},
    {"AChangeAfterTheEntryIsTheUsers", {kIn, kDone, kChanged}, State::UserSelection, false, 0, 0},
    {"MouseFocusWaitsForThePress", {kInByMouse}, State::EnteringByMouse, true, kShow, 0},
    {"LeftClickEntryLeavesTheCaretWhereItFalls", {kInByMouse, kDone, kLeft}, State::EntrySelection, true, 0, 0},
    {"RightClickEntrySelectsAll", {kInByMouse, kDone, kRight}, State::EntrySelection, true, 0, kSelectAll},
    {"TheLeftClicksOwnDeselectionIsTheUsers", {kInByMouse, kDone, kLeft, kChanged}, State::UserSelection, false, 0, 0},
    {"OnlyThePressThatBroughtTheFocusSelects", {kInByMouse, kDone, kRight, kRight}, State::EntrySelection, true, 0, 0},
    {"ARightPressOnAFieldEnteredByTabSelectsNothing", {kIn, kDone, kRight}, State::EntrySelection, true, 0, 0},

    // Leaving.
    {"MovingOnKeepsTheSelectionHidden", {kIn, kDone, kMoveOn}, State::MovedOn, false, kNote, kRestore | kHide},
    {"AnotherWindowOrABoxKeepsItHidden", {kIn, kDone, kAWhile}, State::Away, false, kNote, kRestore | kHide},
    {"UnderTheFieldsMenuItStaysInView", {kIn, kDone, kChanged, kMenu}, State::Away, false, kNote, kRestore},
    {"LeavingBeforeAnyPressForgetsTheMouseEntry", {kInByMouse, kDone, kMoveOn, kIn, kDone, kRight},
     State::EntrySelection, true, 0, 0},

    // Coming back.
    {"AfterMovingOnTheFocusIsANewEntry", {kIn, kDone, kMoveOn, kIn}, State::Entering, true, kShow, kSelectAll},
    {"AfterABoxTheFocusIsAReturn", {kIn, kDone, kChanged, kAWhile, kIn}, State::Entering, true, kShow, kRestore},
    {"AfterTheMenuTheFocusIsAReturn", {kIn, kDone, kChanged, kMenu, kIn}, State::Entering, true, kShow, kRestore},
    {"AReturnByMouseIsAReturn", {kIn, kDone, kAWhile, kInByMouse}, State::Entering, true, kShow, kRestore},
    {"AReturnByMouseLeavesTheRightPressAlone", {kIn, kDone, kAWhile, kInByMouse, kDone, kRight},
     State::EntrySelection, true, 0, 0},
    {"AReturnIsOver", {kIn, kDone, kAWhile, kIn, kDone, kMoveOn, kIn}, State::Entering, true, kShow, kSelectAll},
    {"AnotherControlOfTheWindowMakesTheReturnAnEntry", {kIn, kDone, kAWhile, kOther, kIn}, State::Entering, true,
     kShow, kSelectAll},
    {"AnotherControlAfterTheFieldsMenuToo", {kIn, kDone, kMenu, kOther, kInByMouse}, State::EnteringByMouse, true,
     kShow, 0},

    // What changes nothing.
    {"AnotherControlWhileTheFieldHasTheFocus", {kIn, kDone, kOther}, State::EntrySelection, true, 0, 0},
    {"ASelectionChangeWithoutTheFocus", {kIn, kDone, kAWhile, kChanged, kIn}, State::Entering, true, kShow,
     kRestore},
    {"APressWithoutAMouseEntry", {kIn, kDone, kChanged, kLeft}, State::UserSelection, false, 0, 0},
};

class KeptSelectionRules : public testing::TestWithParam<Case> {};

TEST_P(KeptSelectionRules, Sequence) {
    const Case& c = GetParam();
    KeptSelection rules;
    KeptSelection::Step last{rules.Now(), 0, 0};
    for (const Event e : c.events) last = rules.On(e);
    EXPECT_EQ(rules.Now(), c.state);
    EXPECT_EQ(last.next, c.state);
    EXPECT_EQ(rules.IsEntrySelection(), c.entrySelection);
    EXPECT_EQ(last.before, c.before);
    EXPECT_EQ(last.after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptSelectionRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// However the field got to where it is, leaving notes the selection first
// and puts it back after Qt's handler; only the menu leaves it in view; and
// only moving on makes the next focus a new entry.
TEST(KeptSelection, LeavingFromEveryState) {
    const std::vector<std::vector<Event>> toEachState = {
        {},                                 // moved on (a fresh field)
        {kIn, kDone, kAWhile},              // away
        {kIn},                              // entering
        {kInByMouse},                       // entering by mouse
        {kIn, kDone},                       // the entry's selection
        {kInByMouse, kDone},                // the mouse's press to come
        {kIn, kDone, kChanged},             // the user's selection
    };
    struct Leaving {
        Event event;
        State state;
        unsigned after;
        unsigned nextFocus;  // what the next focus by Tab does after Qt's handler
    };
    const Leaving ways[] = {
        {kMoveOn, State::MovedOn, kRestore | kHide, kSelectAll},
        {kAWhile, State::Away, kRestore | kHide, kRestore},
        {kMenu, State::Away, kRestore, kRestore},
    };
    for (size_t s = 0; s < toEachState.size(); ++s) {
        for (const Leaving& way : ways) {
            KeptSelection rules;
            for (const Event e : toEachState[s]) rules.On(e);
            const KeptSelection::Step step = rules.On(way.event);
            SCOPED_TRACE(testing::Message() << "state #" << s << ", leaving by event " << int(way.event));
            EXPECT_EQ(step.next, way.state);
            EXPECT_EQ(step.before, kNote);
            EXPECT_EQ(step.after, way.after);
            EXPECT_EQ(rules.On(kIn).after, way.nextFocus);
        }
    }
}

// The kept selection is data the events leave alone; only a change of the
// text (Forget) drops it.
TEST(KeptSelection, TheKeptRangeOutlivesTheFocusUntilForgotten) {
    KeptSelection rules;
    EXPECT_TRUE(rules.Kept().Empty());
    rules.On(kIn);
    rules.On(kDone);
    rules.Keep({3, 1});
    for (const Event e : {kAWhile, kOther, kIn, kDone, kChanged, kMenu, kInByMouse, kDone, kRight, kMoveOn})
        rules.On(e);
    EXPECT_EQ(rules.Kept(), (KeptSelection::Range{3, 1}));
    EXPECT_FALSE(rules.Kept().Empty());
    rules.Forget();
    EXPECT_TRUE(rules.Kept().Empty());
}

}  // namespace
