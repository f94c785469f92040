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
// hint changed. (Without it, test_display's sansFocusLaSelectionNeParaitPas
// and test_readability's changementEnDirect find a caret beside the kept
// selection.)
class SansCurseurHorsDuFocus final : public QProxyStyle {
public:
    explicit SansCurseurHorsDuFocus(QWidget* champ) : QProxyStyle(QApplication::style()->name()) {
        setParent(champ);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override {
        if (hint == SH_BlinkCursorWhenTextSelected && widget != nullptr && !widget->hasFocus()) return 0;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

}  // namespace

QAccessibleInterface* FabriqueAffichage(const QString&, QObject* objet) {
    if (objet->metaObject() != &DisplayEdit::staticMetaObject) return nullptr;
    return new AffichageAccessible(static_cast<DisplayEdit*>(objet));
}

DisplayEdit::DisplayEdit(QWidget* parent) : QLineEdit(parent) {
    setStyle(new SansCurseurHorsDuFocus(this));
    // Once another control of the window has the focus, the field's next
    // focus is a new entry, however it lost the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* maintenant) {
        if (maintenant != nullptr && maintenant != this && maintenant->window() == window())
            Apply(focus_.On(KeptSelection::Event::OtherControlFocused).after);
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (hasFocus()) Apply(focus_.On(KeptSelection::Event::SelectionChanged).after);
    });
    setValidator(new CommeLeMoteurLeLit(this));
    // The field sets no limit of its own; Qt's default would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // Connected before anyone outside the field can connect: whoever learns
    // of an edit reads the new text already.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& texte) {
        focus_.Forget();
        if (!ecritureDuProgramme_) EditionDeLUtilisateur(VersWindows1252(texte));
    });
}

void DisplayEdit::Montrer(const std::string& texte) {
    const QScopedValueRollback<bool> ecriture(ecritureDuProgramme_, true);
    setText(DepuisWindows1252(texte));
}

// The rules are KeptSelection's; here each Qt event becomes one of its
// events, and its actions are done around Qt's own handling.
void DisplayEdit::focusInEvent(QFocusEvent* event) {
    using Event = KeptSelection::Event;
    const auto pas = focus_.On(event->reason() == Qt::MouseFocusReason ? Event::FocusInByMouse : Event::FocusIn);
    Apply(pas.before);
    QLineEdit::focusInEvent(event);
    Apply(pas.after);
    focus_.On(Event::EntryDone);
}

void DisplayEdit::focusOutEvent(QFocusEvent* event) {
    using Event = KeptSelection::Event;
    // A menu, another window or a box (which disables the field's window)
    // takes the focus for a while; anything else is the user moving on.
    const Qt::FocusReason raison = event->reason();
    Event sortie = Event::FocusOutMovingOn;
    if (raison == Qt::PopupFocusReason) sortie = Event::FocusOutToMenu;
    else if (raison == Qt::ActiveWindowFocusReason || !isEnabled()) sortie = Event::FocusOutForAWhile;
    const auto pas = focus_.On(sortie);
    Apply(pas.before);
    QLineEdit::focusOutEvent(event);
    Apply(pas.after);
}

void DisplayEdit::mousePressEvent(QMouseEvent* event) {
    using Event = KeptSelection::Event;
    const auto pas = focus_.On(event->button() == Qt::LeftButton ? Event::LeftPress : Event::OtherPress);
    Apply(pas.before);
    QLineEdit::mousePressEvent(event);
    Apply(pas.after);
}

void DisplayEdit::Apply(unsigned actions) {
    using Action = KeptSelection::Action;
    if (actions & Action::NoteSelection) {
        KeptSelection::Range note;
        if (hasSelectedText()) {
            const int curseur = cursorPosition();
            note = {curseur == selectionStart() ? selectionEnd() : selectionStart(), curseur};
        }
        focus_.Keep(note);
    }
    if (actions & Action::ShowSelection) MontrerSelection(true);
    if (actions & Action::SelectAll) selectAll();
    if (actions & Action::RestoreSelection) {
        const KeptSelection::Range gardee = focus_.Kept();
        if (!hasSelectedText() && !gardee.Empty()) setSelection(gardee.anchor, gardee.cursor - gardee.anchor);
    }
    if (actions & Action::HideSelection) MontrerSelection(false);
}

void DisplayEdit::MontrerSelection(bool visible) {
    selectionVisible_ = visible;
    ColorerLaSelection();
}

// No property of QLineEdit hides its selection; its palette's highlight
// roles are what draws it. Hidden, the selection takes the field's own
// colours; shown, the highlight, with a text that reads on it. These two
// roles are the field's only own colours, worked out again from its window's
// whenever those change.
void DisplayEdit::ColorerLaSelection() {
    if (coloration_) return;  // its own change, below
    const QScopedValueRollback<bool> enCours(coloration_, true);
    const QPalette herite = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
    QPalette p;
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (selectionVisible_) {
            p.setBrush(groupe, QPalette::Highlight, herite.brush(groupe, QPalette::Highlight));
            p.setColor(groupe, QPalette::HighlightedText,
                       TexteLisible(herite.color(groupe, QPalette::HighlightedText),
                                    herite.color(groupe, QPalette::Highlight)));
        } else {
            p.setBrush(groupe, QPalette::Highlight, herite.brush(groupe, QPalette::Base));
            p.setBrush(groupe, QPalette::HighlightedText, herite.brush(groupe, QPalette::Text));
        }
    }
    setPalette(p);
}

void DisplayEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ColorerLaSelection();
}

void DisplayEdit::keyPressEvent(QKeyEvent* event) {
    if (DemandeDeMenuAuClavier(*event)) {
        OuvrirMenuDEdition(mapToGlobal(cursorRect().center()));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->setAccepted(CommeGaucheOuDroite(*event));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A one-line field: Up moves the caret as Left does, Down as Right does, with
// the modifiers the platform binds to those keys (Shift selects, Ctrl goes by
// word). Returns whether the key had such a meaning.
bool DisplayEdit::CommeGaucheOuDroite(const QKeyEvent& event) {
    const bool droite = event.key() == Qt::Key_Down;
    const QKeySequence fleche(QKeyCombination(event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier),
                                              droite ? Qt::Key_Right : Qt::Key_Left));
    const auto lieeA = [&](QKeySequence::StandardKey action) {
        return QKeySequence::keyBindings(action).contains(fleche);
    };
    // Right goes on in a left-to-right text and back in a right-to-left one,
    // unless the caret moves as it is seen.
    const bool gaucheADroite = layoutDirection() == Qt::LeftToRight;
    const int pas = (droite ? 1 : -1) * (gaucheADroite || cursorMoveStyle() == Qt::VisualMoveStyle ? 1 : -1);
    const bool versLaFin = droite == gaucheADroite;
    // One character from the caret, as QLineEdit documents Left and Right.
    // (With text selected, Left and Right themselves follow the platform's
    // keyboard scheme, which Qt does not publish: some drop the selection at
    // its end instead.)
    if (lieeA(droite ? QKeySequence::MoveToNextChar : QKeySequence::MoveToPreviousChar)) {
        cursorForward(false, pas);
    } else if (lieeA(droite ? QKeySequence::SelectNextChar : QKeySequence::SelectPreviousChar)) {
        cursorForward(true, pas);
    } else if (lieeA(droite ? QKeySequence::MoveToNextWord : QKeySequence::MoveToPreviousWord)) {
        if (versLaFin) cursorWordForward(false);
        else cursorWordBackward(false);
    } else if (lieeA(droite ? QKeySequence::SelectNextWord : QKeySequence::SelectPreviousWord)) {
        if (versLaFin) cursorWordForward(true);
        else cursorWordBackward(true);
    } else {
        return false;
    }
    return true;
}

void DisplayEdit::contextMenuEvent(QContextMenuEvent* event) {
    // A right click gave the field the focus already.
    OuvrirMenuDEdition(event->globalPos());
    event->accept();
}

// The field's own editing menu, in the user's language.
void DisplayEdit::OuvrirMenuDEdition(const QPoint& ou) {
    ChargerTraductionsQt();
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(ou);
}
