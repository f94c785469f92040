// The display field, and the holder of the engine's display text. The text
// crosses into the engine as Windows-1252 (a character it lacks reads as
// '?'), once per change: the engine reads the text the holder keeps. Writing
// an equal text does nothing; every effective change, written by the engine
// or made by the user, emits textChanged exactly once, at once, inside the
// write, and runs the change handler.
#pragma once

#include <QLineEdit>
#include <string>

#include "KeptSelection.h"
#include "display_text.h"

class DisplayEdit final : public QLineEdit, public calc::DisplayText {
    Q_OBJECT

public:
    explicit DisplayEdit(QWidget* parent);

    // Whether the selection is the one the field made, or brought back, when
    // the focus came in, rather than one the user made since.
    bool IsEntrySelection() const { return focus_.IsEntrySelection(); }
    // Where the caret stands, in the field's coordinates.
    QRect CursorRectangle() const { return cursorRect(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Show(const std::string& text) override;
    void ShowSelection(bool visible);
    void ColourSelection();
    void OpenEditMenu(const QPoint& where);
    void Apply(unsigned actions);
    // Hands an event to the rules and does their actions around Qt's own
    // handling of it.
    template <class QtHandling>
    void AroundQt(KeptSelection::Event event, QtHandling qtHandling);
    // The same for an event Qt has no handling of: `before`, then `after`.
    void Carry(KeptSelection::Event event);

    // When the focus is a new entry or a return, whose the selection is,
    // whether it shows and the one kept without the focus.
    KeptSelection focus_;
    bool selectionVisible_ = true;
    bool colouring_ = false;  // while the field sets its own colours
    // Set while the field shows a text the program wrote, which is no edit.
    bool programWriting_ = false;
};
