// The display field, and the holder of the engine's display text. The text
// crosses into the engine as Windows-1252 (a character it lacks reads as
// '?'), once per change: the engine reads the text the holder keeps. Writing
// an equal text does nothing; every effective change, written by the engine
// or made by the user, emits textChanged exactly once, at once, inside the
// write, and runs the change handler.
#pragma once

#include <QLineEdit>
#include <string>

#include "FocusRules.h"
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

    bool selectionVisible_ = true;
    bool colouring_ = false;  // while the field sets its own colours
    // Set while the field shows a text the program wrote, which is no edit.
    bool programWriting_ = false;
    // The focus rules, carried out on this field.
    FocusRules focus_;
};
