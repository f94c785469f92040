#include "DisplayAnnouncement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QMetaObject>

#include "DisplayEdit.h"
#include "KeyButton.h"

namespace {

// The notification as a screen reader meets it: named by the last
// announcement, a child of the display in the tree's upward direction only
// (the display lists no children), never focusable.
class AccessibleAnnouncement final : public QAccessibleObject {
public:
    explicit AccessibleAnnouncement(DisplayAnnouncement* announcement) : QAccessibleObject(announcement) {}

    DisplayAnnouncement* Announcement() const { return static_cast<DisplayAnnouncement*>(object()); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Announcement()->Display());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Announcement()->Last() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
};


}  // namespace

QAccessibleInterface* AnnouncementFactory(const QString&, QObject* object) {
    if (object->metaObject() != &DisplayAnnouncement::staticMetaObject) return nullptr;
    return new AccessibleAnnouncement(static_cast<DisplayAnnouncement*>(object));
}

DisplayAnnouncement::DisplayAnnouncement(DisplayEdit* display) : QObject(display), display_(display) {
    connect(display, &QLineEdit::textChanged, this, &DisplayAnnouncement::Schedule);
}

QString DisplayAnnouncement::Speech(const QString& text) {
    return text.isEmpty() ? QStringLiteral("vide") : text;
}

bool DisplayAnnouncement::FocusOnAKey() const {
    // The focus on a key of the display's window, or in the box a key's
    // change opened (the change is news all the same: "[,][,]" shows ",,"
    // under the box).
    auto* key = qobject_cast<KeyButton*>(QApplication::focusWidget());
    const QWidget* box = QApplication::activeModalWidget();
    const bool onKey = key != nullptr && key->window() == display_->window();
    return onKey || (box != nullptr && box != display_->window());
}

void DisplayAnnouncement::Schedule() {
    if (display_ == nullptr || display_->hasFocus()) return;
    // Where the focus is when the text changes says whether a key changed
    // it: by the time the announcement goes out, a box the key opened may
    // have closed with the focus not yet back on the key.
    byKey_ = byKey_ || FocusOnAKey();
    if (pending_) return;
    // After the click's handler: the text it leaves is the one to tell, and
    // the reader has spoken the key's own echo by then.
    pending_ = true;
    QMetaObject::invokeMethod(this, &DisplayAnnouncement::Announce, Qt::QueuedConnection);
}

void DisplayAnnouncement::Announce() {
    pending_ = false;
    const bool byKey = byKey_;
    byKey_ = false;
    if (display_ == nullptr || !(byKey || FocusOnAKey())) return;
    const QString speech = Speech(display_->text());
    last_ = speech;
    Q_EMIT Announced(speech);
    if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement from the display itself, in its language; a reader
    // queues it after what it is saying.
    QAccessibleAnnouncementEvent announcement(display_.data(), speech);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#else
    // The notification shows; a reader speaks its name (queued after the
    // key's echo by Orca's speech-dispatcher output).
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}
