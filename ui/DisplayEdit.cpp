#include "DisplayEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <limits>

#include "AsTheEngineReadsIt.h"
#include "MenuKey.h"
#include "NoCursorOutOfFocus.h"
#include "QtTranslations.h"
#include "SelectionPalette.h"
#include "UpAndDownKeys.h"
#include "Windows1252Text.h"

DisplayEdit::DisplayEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(new NoCursorOutOfFocus(this));
    // Once another control of the window has the focus, the field's next
    // focus is a new entry, however it lost the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now != this && now->window() == window())
            Carry(KeptSelection::Event::OtherControlFocused);
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (hasFocus()) Carry(KeptSelection::Event::SelectionChanged);
    });
    setValidator(new AsTheEngineReadsIt(programWriting_, this));
    // The field sets no limit of its own; Qt's default would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // Connected before anyone outside the field can connect: whoever learns
    // of an edit reads the new text already.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        focus_.Forget();
        if (!programWriting_) UserEdit(ToWindows1252(text));
    });
}

void DisplayEdit::Show(const std::string& text) {
    const QScopedValueRollback<bool> writing(programWriting_, true);
    setText(FromWindows1252(text));
}

// The rules are KeptSelection's; here each Qt event becomes one of its
// events, and every action the rules return for it is done, around Qt's own
// handling.
template <class QtHandling>
void DisplayEdit::AroundQt(KeptSelection::Event event, QtHandling qtHandling) {
    const auto step = focus_.On(event);
    Apply(step.before);
    qtHandling();
    Apply(step.after);
}

void DisplayEdit::Carry(KeptSelection::Event event) {
    AroundQt(event, [] {});
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    using Event = KeptSelection::Event;
    AroundQt(event->reason() == Qt::MouseFocusReason ? Event::FocusInByMouse : Event::FocusIn,
             [&] { QLineEdit::focusInEvent(event); });
    Carry(Event::EntryDone);
}

void DisplayEdit::focusOutEvent(QFocusEvent* event) {
    using Event = KeptSelection::Event;
    // A menu, another window or a box (which disables the field's window)
    // takes the focus for a while; anything else is the user moving on.
    const Qt::FocusReason reason = event->reason();
    Event onExit = Event::FocusOutMovingOn;
    if (reason == Qt::PopupFocusReason) onExit = Event::FocusOutToMenu;
    else if (reason == Qt::ActiveWindowFocusReason || !isEnabled()) onExit = Event::FocusOutForAWhile;
    AroundQt(onExit, [&] { QLineEdit::focusOutEvent(event); });
}

void DisplayEdit::mousePressEvent(QMouseEvent* event) {
    using Event = KeptSelection::Event;
    AroundQt(event->button() == Qt::LeftButton ? Event::LeftPress : Event::OtherPress,
             [&] { QLineEdit::mousePressEvent(event); });
}

void DisplayEdit::Apply(unsigned actions) {
    using Action = KeptSelection::Action;
    if (actions & Action::NoteSelection) {
        KeptSelection::Range note;
        if (hasSelectedText()) {
            const int cursor = cursorPosition();
            note = {cursor == selectionStart() ? selectionEnd() : selectionStart(), cursor};
        }
        focus_.Keep(note);
    }
    if (actions & Action::ShowSelection) ShowSelection(true);
    if (actions & Action::SelectAll) selectAll();
    if (actions & Action::RestoreSelection) {
        const KeptSelection::Range saved = focus_.Kept();
        if (!hasSelectedText() && !saved.Empty()) setSelection(saved.anchor, saved.cursor - saved.anchor);
    }
    if (actions & Action::HideSelection) ShowSelection(false);
}

void DisplayEdit::ShowSelection(bool visible) {
    selectionVisible_ = visible;
    ColourSelection();
}

// Its own change of palette, below, is no change of the window's colours.
void DisplayEdit::ColourSelection() {
    if (colouring_) return;
    const QScopedValueRollback<bool> inProgress(colouring_, true);
    const QPalette inherited = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
    setPalette(SelectionPalette(inherited, selectionVisible_));
}

void DisplayEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ColourSelection();
}

void DisplayEdit::keyPressEvent(QKeyEvent* event) {
    if (KeyboardMenuRequested(*event)) {
        OpenEditMenu(mapToGlobal(cursorRect().center()));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->setAccepted(MoveAsLeftOrRight(*this, *event));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DisplayEdit::contextMenuEvent(QContextMenuEvent* event) {
    // A right click gave the field the focus already.
    OpenEditMenu(event->globalPos());
    event->accept();
}

// The field's own editing menu, in the user's language.
void DisplayEdit::OpenEditMenu(const QPoint& where) {
    LoadQtTranslations();
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}
