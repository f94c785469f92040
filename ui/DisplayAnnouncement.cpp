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
class AnnonceAccessible final : public QAccessibleObject {
public:
    explicit AnnonceAccessible(AnnonceAffichage* annonce) : QAccessibleObject(annonce) {}

    AnnonceAffichage* Annonce() const { return static_cast<AnnonceAffichage*>(object()); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Annonce()->Affichage());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Annonce()->Derniere() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
};


}  // namespace

QAccessibleInterface* FabriqueAnnonce(const QString&, QObject* objet) {
    if (objet->metaObject() != &AnnonceAffichage::staticMetaObject) return nullptr;
    return new AnnonceAccessible(static_cast<AnnonceAffichage*>(objet));
}

AnnonceAffichage::AnnonceAffichage(DisplayEdit* affichage) : QObject(affichage), affichage_(affichage) {
    connect(affichage, &QLineEdit::textChanged, this, &AnnonceAffichage::Prevoir);
}

QString AnnonceAffichage::Parole(const QString& texte) {
    return texte.isEmpty() ? QStringLiteral("vide") : texte;
}

void AnnonceAffichage::Prevoir() {
    if (prevue_ || affichage_ == nullptr || affichage_->hasFocus()) return;
    // After the click's handler: the text it leaves is the one to tell, and
    // the reader has spoken the key's own echo by then.
    prevue_ = true;
    QMetaObject::invokeMethod(this, &AnnonceAffichage::Annoncer, Qt::QueuedConnection);
}

void AnnonceAffichage::Annoncer() {
    prevue_ = false;
    if (affichage_ == nullptr) return;
    auto* touche = qobject_cast<KeyButton*>(QApplication::focusWidget());
    if (touche == nullptr || touche->window() != affichage_->window()) return;
    const QString parole = Parole(affichage_->text());
    derniere_ = parole;
    Q_EMIT Annoncee(parole);
    if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // An announcement from the display itself, in its language; a reader
    // queues it after what it is saying.
    QAccessibleAnnouncementEvent annonce(affichage_.data(), parole);
    annonce.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&annonce);
#else
    // The notification shows; a reader speaks its name (queued after the
    // key's echo by Orca's speech-dispatcher output).
    QAccessibleEvent montre(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&montre);
#endif
}
