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
// hint changed. Without it a field the user has left would show a still
// caret beside its hidden selection whenever the selection is set again
// there (as the field does when the focus leaves, and as a key's new text
// can): a caret that tells the eye, and a screenshot, that the field still
// has the focus.
#pragma once

#include <QProxyStyle>

class NoCursorOutOfFocus final : public QProxyStyle {
public:
    // The application's style for the field, owned by it.
    explicit NoCursorOutOfFocus(QWidget* field);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returning) const override;
};
