// Tells a screen reader the display's new text when a key changed it, while
// the focus stays on the key: once per click (a key may write the display
// twice), after the click, politely. Typing in the display itself is left to
// the reader's own echo.
//
// With Qt 6.8 and later it is an announcement from the display (AT-SPI's
// object:announcement). Before, Qt carries no announcement, and a change of
// name or description reaches AT-SPI without its text; what a reader such
// as Orca 43 speaks unasked is a notification that shows. This object is
// that notification: its accessible interface has the notification role and
// the text as its name, and it "shows" once per announcement.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "DisplayEdit.h"

class QAccessibleInterface;

class DisplayAnnouncement final : public QObject {
    Q_OBJECT

public:
    explicit DisplayAnnouncement(DisplayEdit* display);

    // What is said for a display text: the text, or "vide" for none.
    static QString Speech(const QString& text);
    // The last announcement.
    const QString& Last() const { return last_; }
    DisplayEdit* Display() const { return display_; }

Q_SIGNALS:
    // Emitted with each announcement, whether or not a reader listens.
    void Announced(const QString& speech);

private:
    void Schedule();
    void Announce();
    bool FocusOnAKey() const;

    QPointer<DisplayEdit> display_;
    bool pending_ = false;
    // Whether a change waiting to be told was made with the focus on a key.
    bool byKey_ = false;
    QString last_;
};

// The announcement's accessible interface, or none for any other object.
QAccessibleInterface* AnnouncementFactory(const QString& class_, QObject* object);
