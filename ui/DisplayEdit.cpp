#include "DisplayEdit.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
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

}  // namespace

DisplayEdit::DisplayEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new CommeLeMoteurLeLit(this));
    // The field sets no limit of its own; Qt's default would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // A selection kept for a return of the focus means nothing once the text changed.
    connect(this, &QLineEdit::textChanged, this, [this] { selectionGardee_ = {}; });
}

std::string DisplayEdit::Read() const { return VersWindows1252(text()); }

void DisplayEdit::Write(const std::string& texte) {
    if (texte == Read()) return;
    setText(DepuisWindows1252(texte));
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    MontrerSelection(true);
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
