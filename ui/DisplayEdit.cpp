#include "DisplayEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "MenuKey.h"
#include "QtTranslations.h"
#include "Windows1252Text.h"

namespace {

// Every edit the user makes passes through here before the field takes it:
// a character the engine cannot read becomes the '?' it reads instead, in
// the same change, so the display shows what the engine sees and the field
// still reports one change.
class CommeLeMoteurLeLit final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texte, int& position) const override {
        RamenerAWindows1252(texte, position);
        return Acceptable;
    }
};

// The display as a screen reader meets it: an editable text whose one line is
// a single run of attributes, so that the line is read whole; and whose
// selection is told only while the field has the focus and only once the user
// made it. The selection the field makes itself on entry, and the one it keeps
// hidden while a key has the focus, are no news: a reader that cached them
// would announce their loss when a key changes the text.
class AffichageAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit AffichageAccessible(DisplayEdit* champ) : QAccessibleWidget(champ, QAccessible::EditableText) {}

    DisplayEdit* Champ() const { return static_cast<DisplayEdit*>(widget()); }
    QString Texte() const { return Champ()->text(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Texte();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& texte) override {
        if (t == QAccessible::Value) Champ()->setText(texte);
        else QAccessibleWidget::setText(t, texte);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // The text.
    int characterCount() const override { return static_cast<int>(Texte().size()); }
    QString text(int debut, int fin) const override {
        const int n = characterCount();
        debut = std::clamp(debut, 0, n);
        fin = fin < 0 ? n : std::clamp(fin, debut, n);
        return Texte().mid(debut, fin - debut);
    }
    // One line, one run of attributes (none), whatever the offset, its end included.
    QString attributes(int, int* debut, int* fin) const override {
        *debut = 0;
        *fin = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* debut, int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset >= n) return Rendre(n, n, debut, fin);
            return Rendre(offset, offset + 1, debut, fin);
        }
        if (type == QAccessible::WordBoundary) {
            if (offset < 0 || offset > n) return Rendre(n, n, debut, fin);
            const auto [d, f] = Mot(std::min(offset, std::max(n - 1, 0)));
            return Rendre(d, f, debut, fin);
        }
        // A sentence, a line, a paragraph or the whole: the one line.
        return Rendre(0, n, debut, fin);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* debut, int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset <= 0 || offset > n) return Rendre(0, 0, debut, fin);
            return Rendre(offset - 1, offset, debut, fin);
        }
        if (type == QAccessible::WordBoundary && offset > 0 && offset <= n) {
            const int d = Mot(std::min(offset, n - 1)).first;
            if (d > 0) {
                const auto [dd, ff] = Mot(d - 1);
                return Rendre(dd, ff, debut, fin);
            }
        }
        return Rendre(0, 0, debut, fin);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* debut, int* fin) const override {
        const int n = characterCount();
        if (offset == -2) offset = cursorPosition();
        if (type == QAccessible::CharBoundary) {
            if (offset < 0 || offset + 1 >= n) return Rendre(n, n, debut, fin);
            return Rendre(offset + 1, offset + 2, debut, fin);
        }
        if (type == QAccessible::WordBoundary && offset >= 0 && offset < n) {
            const int f = Mot(offset).second;
            if (f < n) {
                const auto [dd, ff] = Mot(f);
                return Rendre(dd, ff, debut, fin);
            }
        }
        return Rendre(n, n, debut, fin);
    }

    // The caret and the selection.
    int cursorPosition() const override { return Champ()->cursorPosition(); }
    void setCursorPosition(int position) override { Champ()->setCursorPosition(position); }
    int selectionCount() const override { return SelectionDite() ? 1 : 0; }
    void selection(int index, int* debut, int* fin) const override {
        *debut = *fin = 0;
        if (index != 0 || !SelectionDite()) return;
        *debut = Champ()->selectionStart();
        *fin = Champ()->selectionEnd();
    }
    void addSelection(int debut, int fin) override { setSelection(0, debut, fin); }
    void removeSelection(int) override { Champ()->deselect(); }
    void setSelection(int, int debut, int fin) override {
        const int n = characterCount();
        debut = std::clamp(debut, 0, n);
        fin = std::clamp(fin, 0, n);
        Champ()->setSelection(debut, fin - debut);
    }

    QRect characterRect(int offset) const override {
        const int n = characterCount();
        if (offset < 0 || offset >= n) return {};
        // Between the caret's places before and after the character.
        const QRect ici = Champ()->RectangleDuCurseur();
        const QFontMetrics mesure = Champ()->fontMetrics();
        const QString t = Texte();
        const int x0 = ici.center().x() - mesure.horizontalAdvance(t.left(Champ()->cursorPosition())) +
                       mesure.horizontalAdvance(t.left(offset));
        const QRect local(x0, ici.top(), mesure.horizontalAdvance(t.mid(offset, 1)), ici.height());
        return QRect(Champ()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Champ()->mapFromGlobal(point);
        if (!Champ()->rect().contains(local)) return -1;
        return Champ()->cursorPositionAt(local);
    }
    void scrollToSubstring(int debut, int) override { Champ()->setCursorPosition(debut); }

    // Editing, as the user could.
    void deleteText(int debut, int fin) override { Remplacer(debut, fin, {}); }
    void insertText(int offset, const QString& texte) override { Remplacer(offset, offset, texte); }
    void replaceText(int debut, int fin, const QString& texte) override { Remplacer(debut, fin, texte); }

private:
    bool SelectionDite() const {
        return Champ()->hasFocus() && Champ()->hasSelectedText() && !Champ()->SelectionDeLEntree();
    }

    QString Rendre(int d, int f, int* debut, int* fin) const {
        *debut = d;
        *fin = f;
        return Texte().mid(d, f - d);
    }

    // The word (with the blanks after it) holding the character at offset.
    std::pair<int, int> Mot(int offset) const {
        const QString t = Texte();
        const int n = characterCount();
        if (n == 0) return {0, 0};
        int d = offset;
        int f = offset + 1;
        const auto frontiere = [&](int p) { return p <= 0 || p >= n || (t[p - 1].isSpace() && !t[p].isSpace()); };
        while (!frontiere(d)) --d;
        while (!frontiere(f)) ++f;
        return {d, f};
    }

    void Remplacer(int debut, int fin, const QString& texte) {
        if (Champ()->isReadOnly()) return;
        const QString t = Texte();
        const int n = characterCount();
        debut = std::clamp(debut, 0, n);
        fin = std::clamp(fin, debut, n);
        Champ()->setText(t.left(debut) + texte + t.mid(fin));
    }
};

QAccessibleInterface* FabriqueAffichage(const QString& classe, QObject* objet) {
    if (classe != QLatin1String("DisplayEdit")) return nullptr;
    if (auto* champ = qobject_cast<DisplayEdit*>(objet)) return new AffichageAccessible(champ);
    return nullptr;
}

}  // namespace

DisplayEdit::DisplayEdit(QWidget* parent) : QLineEdit(parent) {
    static const bool fabriqueInstallee = [] {
        QAccessible::installFactory(FabriqueAffichage);
        return true;
    }();
    Q_UNUSED(fabriqueInstallee);
    // Any change of the selection once the field has the focus is the user's.
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (hasFocus() && !dansLEntree_) selectionDeLEntree_ = false;
    });
    setValidator(new CommeLeMoteurLeLit(this));
    // The field sets no limit of its own; Qt's default would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // A selection kept for a return of the focus means nothing once the text changed.
    connect(this, &QLineEdit::textChanged, this, [this] { selectionGardee_ = {}; });
    // Connected before anyone outside the field can connect: whoever learns
    // of an edit reads the new text already.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& texte) {
        if (!ecritureDuProgramme_) EditionDeLUtilisateur(VersWindows1252(texte));
    });
}

void DisplayEdit::Montrer(const std::string& texte) {
    const QScopedValueRollback<bool> ecriture(ecritureDuProgramme_, true);
    setText(DepuisWindows1252(texte));
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    MontrerSelection(true);
    dansLEntree_ = true;
    selectionDeLEntree_ = true;
    const auto sortie = qScopeGuard([this] { dansLEntree_ = false; });
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
        case Qt::MouseFocusReason:
            focusParLaSouris_ = true;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // The field had the focus already; its window, a box or a menu
            // took it for a while. Its selection comes back as it was.
            if (!hasSelectedText() && selectionGardee_.ancre != selectionGardee_.curseur)
                setSelection(selectionGardee_.ancre, selectionGardee_.curseur - selectionGardee_.ancre);
            break;
        default:
            // Tab, Shift+Tab, an arrow key from a key, or a program's request.
            selectAll();
            break;
    }
}

void DisplayEdit::focusOutEvent(QFocusEvent* event) {
    // Without the focus the selection is kept but not shown. QLineEdit keeps
    // it only when its window is deactivated, so that is what it is told;
    // and as Qt may still drop it later (when the window is disabled for a
    // box), it is noted for the focus's return.
    selectionGardee_ = {};
    if (hasSelectedText()) {
        const int curseur = cursorPosition();
        selectionGardee_ = {curseur == selectionStart() ? selectionEnd() : selectionStart(), curseur};
    }
    QFocusEvent commeUneDesactivation(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&commeUneDesactivation);
    if (event->reason() != Qt::PopupFocusReason) MontrerSelection(false);
}

void DisplayEdit::MontrerSelection(bool visible) {
    if (visible) {
        setPalette(QPalette());
        return;
    }
    QPalette p = palette();
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setBrush(groupe, QPalette::Highlight, p.brush(groupe, QPalette::Base));
        p.setBrush(groupe, QPalette::HighlightedText, p.brush(groupe, QPalette::Text));
    }
    setPalette(p);
}

void DisplayEdit::mousePressEvent(QMouseEvent* event) {
    const bool entree = focusParLaSouris_;
    focusParLaSouris_ = false;
    QLineEdit::mousePressEvent(event);
    if (entree && event->button() != Qt::LeftButton) selectAll();
}

void DisplayEdit::keyPressEvent(QKeyEvent* event) {
    if (DemandeDeMenuAuClavier(*event)) {
        const QPoint ou = cursorRect().center();
        QContextMenuEvent demande(QContextMenuEvent::Keyboard, ou, mapToGlobal(ou), event->modifiers());
        QCoreApplication::sendEvent(this, &demande);
        return;
    }
    // A one-line field: Up moves the caret as Left does, Down as Right does,
    // with the same modifiers (Shift selects).
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent commeGaucheDroite(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                                    event->modifiers(), event->text(), event->isAutoRepeat(),
                                    static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&commeGaucheDroite);
        event->setAccepted(commeGaucheDroite.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DisplayEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The field's own editing menu (a right click gave it the focus already).
    ChargerTraductionsQt();
    QLineEdit::contextMenuEvent(event);
}
