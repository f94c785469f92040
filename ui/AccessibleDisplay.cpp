#include "AccessibleDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <functional>

#include "DisplayEdit.h"
#include "TextBoundaries.h"

namespace {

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
    QString text(int start, int end) const override { return TextBetween(Text(), start, end); }
    // One line, one run of attributes (none).
    QString attributes(int, int* start, int* end) const override {
        return NoAttributes(characterCount(), start, end);
    }

    // The one line is the sentence, the paragraph and the whole text, at any
    // offset, with nothing before or after it. Characters and words are the
    // shared pieces, read at the caret: at the text's end the caret stands
    // in the word it ends, and before an offset beyond the text there is
    // nothing.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const QString t = Text();
        if (IsTheLine(type)) return Deliver(t, {0, characterCount()}, start, end);
        return PieceAt(t, Place(offset, type), Pieces(t, type), start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const QString t = Text();
        const int n = characterCount();
        if (IsTheLine(type) || offset > n) return Deliver(t, {0, 0}, start, end);
        return PieceBefore(t, Place(offset, type), Pieces(t, type), start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const QString t = Text();
        const int n = characterCount();
        if (IsTheLine(type)) return Deliver(t, {n, n}, start, end);
        return PieceAfter(t, Place(offset, type), Pieces(t, type), start, end);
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
        return Field()->hasFocus() && Field()->hasSelectedText() && !Field()->IsEntrySelection();
    }

    static bool IsTheLine(QAccessible::TextBoundaryType type) {
        return type != QAccessible::CharBoundary && type != QAccessible::WordBoundary;
    }

    // The offset asked about (the caret's for -2); a word asked about at
    // the text's end is the last one.
    int Place(int offset, QAccessible::TextBoundaryType type) const {
        const int n = characterCount();
        offset = OffsetAsked(offset, cursorPosition());
        if (type == QAccessible::WordBoundary && offset == n && n > 0) return n - 1;
        return offset;
    }

    static std::function<TextSpan(int)> Pieces(const QString& text, QAccessible::TextBoundaryType type) {
        return [&text, type](int offset) {
            return type == QAccessible::CharBoundary ? CharacterAround(text, offset) : WordAround(text, offset);
        };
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

}  // namespace

QAccessibleInterface* DisplayFactory(const QString&, QObject* object) {
    if (object->metaObject() != &DisplayEdit::staticMetaObject) return nullptr;
    return new AccessibleDisplay(static_cast<DisplayEdit*>(object));
}
