#include "DisplayEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <utility>

#include "ContrastRatio.h"
#include "MenuKey.h"
#include "QtTranslations.h"
#include "Windows1252Text.h"

namespace {

// Every edit the user makes passes through here before the field takes it:
// a character the engine cannot read becomes the '?' it reads instead, in
// the same change, so the display shows what the engine sees and the field
// still reports one change.
class AsTheEngineReadsIt final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& position) const override {
        ReduceToWindows1252(text, position);
        return Acceptable;
    }
};

// The display as a screen reader meets it: an editable text whose one line is
// a single run of attributes, so that the line is read whole; and whose
// selection is told only while the field has the focus and only once the user
// made it. The selection the field makes itself on entry, and the one it keeps
// hidden while a key has the focus, are no news: a reader that cached them
// would announce their loss when a key changes the text.
class AccessibleDisplay final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit AccessibleDisplay(DisplayEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    DisplayEdit* Field() const { return static_cast<DisplayEdit*>(widget()); }
    QString Text() const { return Field()->text(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) Field()->setText(text);
        else QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // The text.
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QString text(int start, int end) const override {
        const int n = characterCount();
        start = std::clamp(start, 0, n);
        end = end < 0 ? n : std::clamp(end, start, n);
        return Text().mid(start, end - start);
    }
    // One line, one run of attributes (none), whatever the offset, its end included.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset >= n) return Deliver(n, n, start, end);
            return Deliver(offset, offset + 1, start, end);
        }
        if (type == QAccessible::WordBoundary) {
            if (offset < 0 || offset > n) return Deliver(n, n, start, end);
            const auto [d, f] = WordAt(std::min(offset, std::max(n - 1, 0)));
            return Deliver(d, f, start, end);
        }
        // A sentence, a line, a paragraph or the whole: the one line.
        return Deliver(0, n, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset <= 0 || offset > n) return Deliver(0, 0, start, end);
            return Deliver(offset - 1, offset, start, end);
        }
        if (type == QAccessible::WordBoundary && offset > 0 && offset <= n) {
            const int d = WordAt(std::min(offset, n - 1)).first;
            if (d > 0) {
                const auto [dd, ff] = WordAt(d - 1);
                return Deliver(dd, ff, start, end);
            }
        }
        return Deliver(0, 0, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset + 1 >= n) return Deliver(n, n, start, end);
            return Deliver(offset + 1, offset + 2, start, end);
        }
        if (type == QAccessible::WordBoundary && offset >= 0 && offset < n) {
            const int f = WordAt(offset).second;
            if (f < n) {
                const auto [dd, ff] = WordAt(f);
                return Deliver(dd, ff, start, end);
            }
        }
        return Deliver(n, n, start, end);
    }

    // The caret and the selection.
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    int selectionCount() const override { return SelectionSpoken() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !SelectionSpoken()) return;
        *start = Field()->selectionStart();
        *end = Field()->selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Field()->deselect(); }
    void setSelection(int, int start, int end) override {
        const int n = characterCount();
        start = std::clamp(start, 0, n);
        end = std::clamp(end, 0, n);
        Field()->setSelection(start, end - start);
    }

    QRect characterRect(int offset) const override {
        const int n = characterCount();
        if (offset < 0 || offset >= n) return {};
        // Between the caret's places before and after the character.
        const QRect here = Field()->CursorRectangle();
        const QFontMetrics metrics = Field()->fontMetrics();
        const QString t = Text();
        const int x0 = here.center().x() - metrics.horizontalAdvance(t.left(Field()->cursorPosition())) +
                       metrics.horizontalAdvance(t.left(offset));
        const QRect local(x0, here.top(), metrics.horizontalAdvance(t.mid(offset, 1)), here.height());
        return QRect(Field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Field()->mapFromGlobal(point);
        if (!Field()->rect().contains(local)) return -1;
        return Field()->cursorPositionAt(local);
    }
    void scrollToSubstring(int start, int) override { Field()->setCursorPosition(start); }

    // Editing, as the user could.
    void deleteText(int start, int end) override { Replace(start, end, {}); }
    void insertText(int offset, const QString& text) override { Replace(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { Replace(start, end, text); }

private:
    bool SelectionSpoken() const {
        return Field()->hasFocus() && Field()->hasSelectedText() && !Field()->EntrySelection();
    }

    QString Deliver(int d, int f, int* start, int* end) const {
        *start = d;
        *end = f;
        return Text().mid(d, f - d);
    }

    // The word (with the blanks after it) holding the character at offset.
    std::pair<int, int> WordAt(int offset) const {
        const QString t = Text();
        const int n = characterCount();
        if (n == 0) return {0, 0};
        int d = offset;
        int f = offset + 1;
        const auto isBoundary = [&](int p) { return p <= 0 || p >= n || (t[p - 1].isSpace() && !t[p].isSpace()); };
        while (!isBoundary(d)) --d;
        while (!isBoundary(f)) ++f;
        return {d, f};
    }

    void Replace(int start, int end, const QString& text) {
        if (Field()->isReadOnly()) return;
        const QString t = Text();
        const int n = characterCount();
        start = std::clamp(start, 0, n);
        end = std::clamp(end, start, n);
        Field()->setText(t.left(start) + text + t.mid(end));
    }
};

// A caret belongs to the field that has the focus. Qt draws one beside any
// selection the style lets blink; the selection the field keeps for the
// focus's return would otherwise bring a still caret into a field the user
// has left.
//
// Only the field's style can say so: Qt 6 has no public property for it.
// QLineEdit::paintEvent (qlineedit.cpp) draws the caret whenever a private
// "cursor visible" flag is set, the field is editable and it has no input
// mask, focus or not. focusOutEvent clears the flag, but every later change
// of the selection sets it again, to the style's
// SH_BlinkCursorWhenTextSelected whenever text is selected, whatever the
// focus (QLineEditPrivate::_q_selectionChanged, qlineedit_p.cpp); and the
// field sets its kept selection again after the focus has left. Read-only or
// an input mask would hide the caret but change the field (its pointer, its
// editing, its accessible state); the caret's width is the style's
// PM_TextCursorWidth and its colour the text's; and Qt style sheets have no
// property for the caret or for that hint. So the field has a style of its
// own: the application's style, made again from its name, with this one
// hint changed. (Without it, test_display's selectionDoesNotShowWithoutFocus
// and test_readability's liveChange find a caret beside the kept
// selection.)
class NoCursorOutOfFocus final : public QProxyStyle {
public:
    explicit NoCursorOutOfFocus(QWidget* field) : QProxyStyle(QApplication::style()->name()) {
        setParent(field);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returning) const override {
        if (hint == SH_BlinkCursorWhenTextSelected && widget != nullptr && !widget->hasFocus()) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returning);
    }
};

}  // namespace

QAccessibleInterface* DisplayFactory(const QString&, QObject* object) {
    if (object->metaObject() != &DisplayEdit::staticMetaObject) return nullptr;
    return new AccessibleDisplay(static_cast<DisplayEdit*>(object));
}

DisplayEdit::DisplayEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(new NoCursorOutOfFocus(this));
    // Once another control of the window has the focus, the field's next
    // focus is a new entry, however it lost the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now != this && now->window() == window())
            Apply(focus_.On(KeptSelection::Event::OtherControlFocused).after);
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (hasFocus()) Apply(focus_.On(KeptSelection::Event::SelectionChanged).after);
    });
    setValidator(new AsTheEngineReadsIt(this));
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
// events, and its actions are done around Qt's own handling.
template <class QtHandling>
void DisplayEdit::AroundQt(KeptSelection::Event event, QtHandling qtHandling) {
    const auto step = focus_.On(event);
    Apply(step.before);
    qtHandling();
    Apply(step.after);
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    using Event = KeptSelection::Event;
    AroundQt(event->reason() == Qt::MouseFocusReason ? Event::FocusInByMouse : Event::FocusIn,
             [&] { QLineEdit::focusInEvent(event); });
    focus_.On(Event::EntryDone);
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

// No property of QLineEdit hides its selection; its palette's highlight
// roles are what draws it. Hidden, the selection takes the field's own
// colours; shown, the highlight, with a text that reads on it. These two
// roles are the field's only own colours, worked out again from its window's
// whenever those change.
void DisplayEdit::ColourSelection() {
    if (colouring_) return;  // its own change, below
    const QScopedValueRollback<bool> inProgress(colouring_, true);
    const QPalette inherited = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (selectionVisible_) {
            p.setBrush(group, QPalette::Highlight, inherited.brush(group, QPalette::Highlight));
            p.setColor(group, QPalette::HighlightedText,
                       ReadableText(inherited.color(group, QPalette::HighlightedText),
                                    inherited.color(group, QPalette::Highlight)));
        } else {
            p.setBrush(group, QPalette::Highlight, inherited.brush(group, QPalette::Base));
            p.setBrush(group, QPalette::HighlightedText, inherited.brush(group, QPalette::Text));
        }
    }
    setPalette(p);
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
        event->setAccepted(AsLeftOrRight(*event));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A one-line field: Up moves the caret as Left does, Down as Right does, with
// the modifiers the platform binds to those keys (Shift selects, Ctrl goes by
// word). Returns whether the key had such a meaning.
bool DisplayEdit::AsLeftOrRight(const QKeyEvent& event) {
    const bool right = event.key() == Qt::Key_Down;
    const QKeySequence arrow(QKeyCombination(event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier),
                                              right ? Qt::Key_Right : Qt::Key_Left));
    const auto boundTo = [&](QKeySequence::StandardKey action) {
        return QKeySequence::keyBindings(action).contains(arrow);
    };
    // Right goes on in a left-to-right text and back in a right-to-left one,
    // unless the caret moves as it is seen.
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const int step = (right ? 1 : -1) * (leftToRight || cursorMoveStyle() == Qt::VisualMoveStyle ? 1 : -1);
    const bool towardTheEnd = right == leftToRight;
    // One character from the caret, as QLineEdit documents Left and Right.
    // (With text selected, Left and Right themselves follow the platform's
    // keyboard scheme, which Qt does not publish: some drop the selection at
    // its end instead.)
    if (boundTo(right ? QKeySequence::MoveToNextChar : QKeySequence::MoveToPreviousChar)) {
        cursorForward(false, step);
    } else if (boundTo(right ? QKeySequence::SelectNextChar : QKeySequence::SelectPreviousChar)) {
        cursorForward(true, step);
    } else if (boundTo(right ? QKeySequence::MoveToNextWord : QKeySequence::MoveToPreviousWord)) {
        if (towardTheEnd) cursorWordForward(false);
        else cursorWordBackward(false);
    } else if (boundTo(right ? QKeySequence::SelectNextWord : QKeySequence::SelectPreviousWord)) {
        if (towardTheEnd) cursorWordForward(true);
        else cursorWordBackward(true);
    } else {
        return false;
    }
    return true;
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
