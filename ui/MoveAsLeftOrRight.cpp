#include "MoveAsLeftOrRight.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

bool MoveAsLeftOrRight(QLineEdit& field, const QKeyEvent& event) {
    const bool right = event.key() == Qt::Key_Down;
    const QKeySequence arrow(QKeyCombination(event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier),
                                              right ? Qt::Key_Right : Qt::Key_Left));
    const auto boundTo = [&](QKeySequence::StandardKey action) {
        return QKeySequence::keyBindings(action).contains(arrow);
    };
    // Right goes on in a left-to-right text and back in a right-to-left one,
    // unless the caret moves as it is seen.
    const bool leftToRight = field.layoutDirection() == Qt::LeftToRight;
    const int step = (right ? 1 : -1) * (leftToRight || field.cursorMoveStyle() == Qt::VisualMoveStyle ? 1 : -1);
    const bool towardTheEnd = right == leftToRight;
    // One character from the caret, as QLineEdit documents Left and Right.
    // (With text selected, Left and Right themselves follow the platform's
    // keyboard scheme, which Qt does not publish: some drop the selection at
    // its end instead.)
    if (boundTo(right ? QKeySequence::MoveToNextChar : QKeySequence::MoveToPreviousChar)) {
        field.cursorForward(false, step);
    } else if (boundTo(right ? QKeySequence::SelectNextChar : QKeySequence::SelectPreviousChar)) {
        field.cursorForward(true, step);
    } else if (boundTo(right ? QKeySequence::MoveToNextWord : QKeySequence::MoveToPreviousWord)) {
        if (towardTheEnd) field.cursorWordForward(false);
        else field.cursorWordBackward(false);
    } else if (boundTo(right ? QKeySequence::SelectNextWord : QKeySequence::SelectPreviousWord)) {
        if (towardTheEnd) field.cursorWordForward(true);
        else field.cursorWordBackward(true);
    } else {
        return false;
    }
    return true;
}

