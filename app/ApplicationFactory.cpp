#include "ApplicationFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <functional>

#include "MessageDialog.h"
#include "TextBoundaries.h"
#include "WrappedTextView.h"

namespace {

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

    QString text(int start, int end) const override { return TextBetween(Text(), start, end); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::NoBoundary) return Whole(start, end);
        return PieceAt(Text(), OffsetAsked(offset, cursorPosition()), Pieces(type), start, end);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type == QAccessible::NoBoundary) return Whole(start, end);
        return PieceBefore(Text(), OffsetAsked(offset, cursorPosition()), Pieces(type), start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type == QAccessible::NoBoundary) return Whole(start, end);
        return PieceAfter(Text(), OffsetAsked(offset, cursorPosition()), Pieces(type), start, end);
    }

    QRect characterRect(int offset) const override { return View()->CharacterRectangle(offset); }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(View()->CharacterAt(point));
    }
    void scrollToSubstring(int start, int) override { View()->ShowCharacter(start); }

    QString attributes(int, int* start, int* end) const override {
        return NoAttributes(characterCount(), start, end);
    }

private:
    QString Whole(int* start, int* end) const { return Deliver(Text(), {0, characterCount()}, start, end); }

    // The piece of the given kind holding a character. Lines are the view's
    // own wrapped lines.
    TextSpan Piece(QAccessible::TextBoundaryType type, int offset) const {
        const QString& t = Text();
        switch (type) {
            case QAccessible::CharBoundary: return CharacterAround(t, offset);
            case QAccessible::WordBoundary: return WordAround(t, offset);
            case QAccessible::SentenceBoundary: return SentenceAround(t, offset);
            case QAccessible::ParagraphBoundary: return ParagraphAround(t, offset);
            case QAccessible::LineBoundary: {
                qsizetype start = 0;
                qsizetype end = 0;
                View()->LineBounds(View()->LineOfCharacter(offset), start, end);
                return {static_cast<int>(start), static_cast<int>(end)};
            }
            case QAccessible::NoBoundary: break;
        }
        return {0, characterCount()};
    }
    std::function<TextSpan(int)> Pieces(QAccessible::TextBoundaryType type) const {
        return [this, type](int offset) { return Piece(type, offset); };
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
