// The display field as a screen reader meets it.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The field's accessible interface, or none for any other object.
QAccessibleInterface* DisplayFactory(const QString& class_, QObject* object);
