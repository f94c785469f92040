#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "MessageDialog.h"
#include "WrappedTextView.h"

namespace {

bool EstBlanc(QChar c) { return c.isSpace(); }

bool FinDePhrase(QChar c) { return c == u'.' || c == u'!' || c == u'?'; }

// The message of a box: read-only static text, several lines.
class TexteAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TexteAccessible(WrappedTextView* vue) : QAccessibleWidget(vue, QAccessible::StaticText) {}

    WrappedTextView* Vue() const { return static_cast<WrappedTextView*>(widget()); }
    const QString& Texte() const { return Vue()->Texte(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        // The name is the message itself, as for a label; sharing the
        // string costs nothing whatever its length.
        if (t == QAccessible::Name) return Texte();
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
    void selection(int, int* debut, int* fin) const override { *debut = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    int characterCount() const override { return static_cast<int>(Texte().size()); }

    QString text(int debut, int fin) const override {
        const qsizetype n = Texte().size();
        debut = static_cast<int>(std::clamp<qsizetype>(debut, 0, n));
        fin = fin < 0 ? static_cast<int>(n) : static_cast<int>(std::clamp<qsizetype>(fin, debut, n));
        return Texte().mid(debut, fin - debut);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* debut, int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Rendre(0, n, debut, fin);
        if (offset < 0 || offset >= n) return Rendre(n, n, debut, fin);
        const auto [d, f] = Segment(offset, type);
        return Rendre(d, f, debut, fin);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* debut,
                             int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Rendre(0, n, debut, fin);
        const int s = offset >= 0 && offset < n ? Segment(offset, type).first : n;
        if (s <= 0 || offset < 0) return Rendre(0, 0, debut, fin);
        const auto [d, f] = Segment(s - 1, type);
        return Rendre(d, f, debut, fin);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* debut,
                            int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::NoBoundary) return Rendre(0, n, debut, fin);
        if (offset < 0 || offset >= n) return Rendre(n, n, debut, fin);
        const int e = Segment(offset, type).second;
        if (e >= n) return Rendre(n, n, debut, fin);
        const auto [d, f] = Segment(e, type);
        return Rendre(d, f, debut, fin);
    }

    QRect characterRect(int offset) const override { return Vue()->RectangleDuCaractere(offset); }
    int offsetAtPoint(const QPoint& point) const override {
        return static_cast<int>(Vue()->CaractereEn(point));
    }
    void scrollToSubstring(int debut, int) override { Vue()->MontrerCaractere(debut); }

    QString attributes(int, int* debut, int* fin) const override {
        *debut = 0;
        *fin = characterCount();
        return {};
    }

private:
    QString Rendre(int d, int f, int* debut, int* fin) const {
        *debut = d;
        *fin = f;
        return Texte().mid(d, f - d);
    }

    // The piece of the text of the given kind holding the character at
    // offset (0 <= offset < n). Each kind looks only around the offset.
    std::pair<int, int> Segment(int offset, QAccessible::TextBoundaryType type) const {
        const QString& t = Texte();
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
                while (d > 0 && !Frontiere(d, type)) --d;
                while (f < n && !Frontiere(f, type)) ++f;
                break;
            case QAccessible::ParagraphBoundary:
                while (d > 0 && t[d - 1] != u'\n') --d;
                while (f < n && t[f - 1] != u'\n') ++f;
                break;
            case QAccessible::LineBoundary: {
                qsizetype ld = 0;
                qsizetype lf = 0;
                Vue()->BornesDeLaLigne(Vue()->LigneDuCaractere(offset), ld, lf);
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
    bool Frontiere(int p, QAccessible::TextBoundaryType type) const {
        const QString& t = Texte();
        if (p <= 0 || p >= t.size()) return true;
        if (!EstBlanc(t[p - 1]) || EstBlanc(t[p])) return type == QAccessible::SentenceBoundary && t[p - 1] == u'\n';
        if (type == QAccessible::WordBoundary || t[p - 1] == u'\n') return true;
        int i = p;
        while (i > 0 && EstBlanc(t[i - 1])) --i;
        return i > 0 && FinDePhrase(t[i - 1]);
    }
};

// A box: an alert, modal while it is shown modally, as a screen reader
// expects of a box that holds the program until it is closed.
class AlerteAccessible final : public QAccessibleWidget {
public:
    explicit AlerteAccessible(QWidget* boite) : QAccessibleWidget(boite, QAccessible::AlertMessage) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = widget()->isModal();
        return s;
    }
};

// The class Qt asks about, among the object's own: Qt goes up an object's
// classes from the most derived, asking the factories about each by name,
// until one gives an interface.
const QMetaObject* ClasseDemandee(const QString& nom, const QObject* objet) {
    for (const QMetaObject* classe = objet->metaObject(); classe != nullptr; classe = classe->superClass())
        if (nom == QLatin1String(classe->className())) return classe;
    return nullptr;
}

}  // namespace

QAccessibleInterface* FabriqueApplication(const QString& nom, QObject* objet) {
    auto* widget = qobject_cast<QWidget*>(objet);
    if (widget == nullptr) return nullptr;
    const QMetaObject* classe = ClasseDemandee(nom, objet);
    if (classe == &WrappedTextView::staticMetaObject) return new TexteAccessible(static_cast<WrappedTextView*>(widget));
    if (classe == &MessageDialog::staticMetaObject) return new AlerteAccessible(widget);
    // A top-level window of no more particular class (the main window,
    // whatever its own class): a frame, named by its caption.
    if (classe == &QWidget::staticMetaObject && widget->isWindow()) return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}
