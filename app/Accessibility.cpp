#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "MessageDialog.h"
#include "WrappedTextView.h"

namespace {

bool IsWhitespace(QChar c) { return c.isSpace(); }

bool IsSentenceEnd(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

// The message of a box: read-only static text, several lines.
class AccessibleText final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleText(WrappedTextView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    WrappedTextView* View() const { return static_cast<WrappedTextView*>(widget()); }
    const QString& Text() const { return View()->Text(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        // The name is the message itself, as for a label; sharing the
        // string costs nothing whatever its length.
        if (t == QAccessible::Name) return Text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // The scroll bar and viewport are the view's own business.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Nothing to select, no caret.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    int characterCount() const override { return static_cast<int>(Text().size()); }

    QString text(int start, int end) const override {
        const qsizetype n = Text().size();
        start = static_cast<int>(std::clamp<qsizetype>(start, 0, n));
        end = end < 0 ? static_cast<int>(n) : static_cast<int>(std::clamp<qsizetype>(end, start, n));
        return Text().mid(start, end - start);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Deliver(0, n, start, end);
        if (offset < 0 || offset >= n) return Deliver(n, n, start, end);
        const auto [d, f] = Segment(offset, type);
        return Deliver(d, f, start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Deliver(0, n, start, end);
        const int s = offset >= 0 && offset < n ? Segment(offset, type).first : n;
        if (s <= 0 || offset < 0) return Deliver(0, 0, start, end);
        const auto [d, f] = Segment(s - 1, type);
        return Deliver(d, f, start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Deliver(0, n, start, end);
        if (offset < 0 || offset >= n) return Deliver(n, n, start, end);
        const int e = Segment(offset, type).second;
        if (e >= n) return Deliver(n, n, start, end);
        const auto [d, f] = Segment(e, type);
        return Deliver(d, f, start, end);
    }

    QRect characterRect(int offset) const override { return View()->CharacterRectangle(offset); }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(View()->CharacterAt(point));
    }
    void scrollToSubstring(int start, int) override { View()->ShowCharacter(start); }

    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString Deliver(int d, int f, int* start, int* end) const {
        *start = d;
        *end = f;
        return Text().mid(d, f - d);
    }

    // The piece of the text of the given kind holding the character at
    // offset (0 <= offset < n). Each kind looks only around the offset.
    std::pair<int, int> Segment(int offset, QAccessible::TextBoundaryType type) const {
        const QString& t = Text();
        const int n = characterCount();
        int d = offset;
        int f = offset + 1;
        switch (type) {
            case QAccessible::CharBoundary:
                if (t[offset].isLowSurrogate() && offset > 0 && t[offset - 1].isHighSurrogate()) --d;
                else if (t[offset].isHighSurrogate() && f < n && t[f].isLowSurrogate()) ++f;
                break;
            case QAccessible::WordBoundary:
            case QAccessible::SentenceBoundary:
                // Only the neighbourhood of the offset is looked at.
                while (d > 0 && !IsBoundary(d, type)) --d;
                while (f < n && !IsBoundary(f, type)) ++f;
                break;
            case QAccessible::ParagraphBoundary:
                while (d > 0 && t[d - 1] != u'\n') --d;
                while (f < n && t[f - 1] != u'\n') ++f;
                break;
            case QAccessible::LineBoundary: {
                qsizetype ld = 0;
                qsizetype lf = 0;
                View()->LineBounds(View()->LineOfCharacter(offset), ld, lf);
                d = static_cast<int>(ld);
                f = static_cast<int>(lf);
                break;
            }
            case QAccessible::NoBoundary:
                d = 0;
                f = n;
                break;
        }
        return {d, f};
    }

    // Where a word (with the blanks after it) or a sentence (up to the
    // blanks after its ".", "!" or "?", or its line break) begins.
    bool IsBoundary(int p, QAccessible::TextBoundaryType type) const {
        const QString& t = Text();
        if (p <= 0 || p >= t.size()) return true;
        if (!IsWhitespace(t[p - 1]) || IsWhitespace(t[p])) return type == QAccessible::SentenceBoundary && t[p - 1] == u'\n';
        if (type == QAccessible::WordBoundary || t[p - 1] == u'\n') return true;
        int i = p;
        while (i > 0 && IsWhitespace(t[i - 1])) --i;
        return i > 0 && IsSentenceEnd(t[i - 1]);
    }
};

// A box: an alert, modal while it is shown modally, as a screen reader
// expects of a box that holds the program until it is closed.
class AccessibleAlert final : public QAccessibleWidget {
public:
    explicit AccessibleAlert(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = widget()->isModal();
        return s;
    }
};

// The class Qt asks about, among the object's own: Qt goes up an object's
// classes from the most derived, asking the factories about each by name,
// until one gives an interface.
const QMetaObject* RequestedClass(const QString& name, const QObject* object) {
    for (const QMetaObject* class_ = object->metaObject(); class_ != nullptr; class_ = class_->superClass())
        if (name == QLatin1String(class_->className())) return class_;
    return nullptr;
}

}  // namespace

QAccessibleInterface* ApplicationFactory(const QString& name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    const QMetaObject* class_ = RequestedClass(name, object);
    if (class_ == &WrappedTextView::staticMetaObject) return new AccessibleText(static_cast<WrappedTextView*>(widget));
    if (class_ == &MessageDialog::staticMetaObject) return new AccessibleAlert(widget);
    // A top-level window of no more particular class (the main window,
    // whatever its own class): a frame, named by its caption.
    if (class_ == &QWidget::staticMetaObject && widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}
