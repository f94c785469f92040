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
#include "KeyboardMenuRequested.h"
#include "NoCursorOutOfFocus.h"
#include "QtTranslations.h"
#include "SelectionPalette.h"
#include "MoveAsLeftOrRight.h"
#include "Windows1252Text.h"

DisplayEdit::DisplayEdit(QWidget* parent)
    : QLineEdit(parent), focus_(*this, [this](bool visible) { ShowSelection(visible); }) {
    setStyle(new NoCursorOutOfFocus(this));
    setValidator(new AsTheEngineReadsIt(programWriting_, this));
    // The field sets no limit of its own; Qt's default would cut at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // Connected before anyone outside the field can connect: whoever learns
    // of an edit reads the new text already.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        focus_.TextChanged();
        if (!programWriting_) UserEdit(ToWindows1252(text));
    });
}

void DisplayEdit::Show(const std::string& text) {
    const QScopedValueRollback<bool> writing(programWriting_, true);
    setText(FromWindows1252(text));
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    focus_.FocusIn(*event, [&] { QLineEdit::focusInEvent(event); });
}

void DisplayEdit::focusOutEvent(QFocusEvent* event) {
    focus_.FocusOut(*event, [&] { QLineEdit::focusOutEvent(event); });
}

void DisplayEdit::mousePressEvent(QMouseEvent* event) {
    focus_.MousePress(*event, [&] { QLineEdit::mousePressEvent(event); });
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
