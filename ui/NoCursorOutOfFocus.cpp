/*
 * Answers one style hint itself, from the widget's focus, and leaves the rest to the base style.
 */
#include "NoCursorOutOfFocus.h"

#include <QApplication>
#include <QWidget>

// Made by name, since a proxy takes ownership of a style object passed to it.
NoCursorOutOfFocus::NoCursorOutOfFocus(QWidget* field) : QProxyStyle(QApplication::style()->name()) {
    setParent(field);
}

int NoCursorOutOfFocus::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returning) const {
    if (hint == SH_BlinkCursorWhenTextSelected && widget != nullptr && !widget->hasFocus()) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returning);
}
