// What screen readers are told about the program's own windows, through
// Qt's accessibility (AT-SPI on Linux):
// - a top-level plain widget (the main window) is a frame, named by its
//   caption;
// - a message box is an alert, named by its caption;
// - the message inside it, WrappedTextView, is static text with the Text
//   interface over the whole message, so a reader can speak it at once.
// The text interface works on the view's own wrapped lines and never walks
// the whole message for a query about one place, so a box quoting a
// megabyte answers as fast as a short one.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessible interface of one of those, or none for any other object.
QAccessibleInterface* ApplicationFactory(const QString& class_, QObject* object);
