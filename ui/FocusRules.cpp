/*
 * Turns Qt's focus, mouse and selection events on a line edit into events for a rule object, then
 * carries out the actions it answers with. Where Qt has its own handling, the actions run in two
 * sets, one before it and one after. Showing or hiding the selection goes through the callback
 * given at construction.
 */
#include "FocusRules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

using Event = KeptSelection::Event;

FocusRules::FocusRules(QLineEdit& field, std::function<void(bool)> showSelection)
    : field_(field), showSelection_(std::move(showSelection)) {
    // Once another control of the window has the focus, the field's next
    // focus is a new entry, however it lost the focus.
    QObject::connect(qApp, &QApplication::focusChanged, &field_, [this](QWidget*, QWidget* now) {
        // A null widget or one in another window is ignored: neither means the user moved within
        // this window.
        if (now != nullptr && now != &field_ && now->window() == field_.window()) Carry(Event::OtherControlFocused);
    });
    QObject::connect(&field_, &QLineEdit::selectionChanged, &field_, [this] {
        if (field_.hasFocus()) Carry(Event::SelectionChanged);
    });
}

void FocusRules::FocusIn(const QFocusEvent& event, const std::function<void()>& qtHandling) {
    Around(event.reason() == Qt::MouseFocusReason ? Event::FocusInByMouse : Event::FocusIn, qtHandling);
    // Sent only after Qt's handling and its actions, so selection changes made during entry reach
    // the rules first.
    Carry(Event::EntryDone);
}

void FocusRules::FocusOut(const QFocusEvent& event, const std::function<void()>& qtHandling) {
    // A menu, another window or a box (which disables the field's window)
    // takes the focus for a while; anything else is the user moving on.
    const Qt::FocusReason reason = event.reason();
    Event onExit = Event::FocusOutMovingOn;
    if (reason == Qt::PopupFocusReason) onExit = Event::FocusOutToMenu;
    else if (reason == Qt::ActiveWindowFocusReason || !field_.isEnabled()) onExit = Event::FocusOutForAWhile;
    Around(onExit, qtHandling);
}

void FocusRules::MousePress(const QMouseEvent& event, const std::function<void()>& qtHandling) {
    Around(event.button() == Qt::LeftButton ? Event::LeftPress : Event::OtherPress, qtHandling);
}

void FocusRules::Around(Event event, const std::function<void()>& qtHandling) {
    // Qt's handling can change the selection and re-enter here through Carry; the local copy keeps
    // this event's own after-actions.
    const auto step = rules_.On(event);
    Apply(step.before);
    qtHandling();
    Apply(step.after);
}

void FocusRules::Carry(Event event) {
    Around(event, [] {});
}

void FocusRules::Apply(unsigned actions) {
    using Action = KeptSelection::Action;
    // Noted before the steps below can alter the selection.
    if (actions & Action::NoteSelection) {
        KeptSelection::Range note;
        if (field_.hasSelectedText()) {
            const int cursor = field_.cursorPosition();
            // The anchor is the end opposite the cursor: 2 to 5 with the cursor at 2 gives anchor
            // 5.
            note = {cursor == field_.selectionStart() ? field_.selectionEnd() : field_.selectionStart(), cursor};
        }
        rules_.Keep(note);
    }
    if (actions & Action::ShowSelection) showSelection_(true);
    if (actions & Action::SelectAll) field_.selectAll();
    if (actions & Action::RestoreSelection) {
        // A negative length selects leftwards: anchor 5 and cursor 2 become setSelection(5, -3). A
        // selection already present is left alone.
        const KeptSelection::Range saved = rules_.Kept();
        if (!field_.hasSelectedText() && !saved.Empty())
            field_.setSelection(saved.anchor, saved.cursor - saved.anchor);
    }
    if (actions & Action::HideSelection) showSelection_(false);
}
