#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "WrappedTextView.h"

namespace {

QStyle::StandardPixmap PixmapPour(QMessageBox::Icon icone) {
    switch (icone) {
        case QMessageBox::Information: return QStyle::SP_MessageBoxInformation;
        case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
        case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
        case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
        case QMessageBox::NoIcon: break;
    }
    return QStyle::SP_CustomBase;
}

}  // namespace

MessageDialog::MessageDialog(const QString& texte, const QString& titre, QMessageBox::Icon icone,
                             QScreen* ecran)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      icone_(icone) {
    setWindowTitle(titre);
    // Closing a box never ends the program, even if its window were the last one.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* grille = new QGridLayout(this);
    grille->setSizeConstraint(QLayout::SetFixedSize);
    int colonneTexte = 0;
    if (icone != QMessageBox::NoIcon) {
        auto* image = new QLabel(this);
        const int cote = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        image->setPixmap(style()->standardIcon(PixmapPour(icone), nullptr, this).pixmap(cote, cote));
        grille->addWidget(image, 0, 0, Qt::AlignTop);
        colonneTexte = 1;
    }
    vue_ = new WrappedTextView(texte, this);
    grille->addWidget(vue_, 0, colonneTexte);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    boutons->setCenterButtons(true);
    ok_ = boutons->button(QDialogButtonBox::Ok);
    // "Where am I" on the button tells the message too.
    ok_->setAccessibleDescription(texte);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grille->addWidget(boutons, 1, 0, 1, colonneTexte + 1);

    // What the box needs besides its text, so the text gets the rest of the screen.
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    const QRect zone = ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize habillage = grille->totalSizeHint();
    const int barreDeTitre = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 16;
    const int largeurMax = std::max(120, zone.width() * 3 / 5 - habillage.width());
    const int hauteurMax = std::max(40, zone.height() - habillage.height() - barreDeTitre);
    vue_->Ajuster(largeurMax, hauteurMax);

    adjustSize();
    const QPoint coin = zone.center() - QPoint(width() / 2, (height() + barreDeTitre) / 2);
    move(std::max(coin.x(), zone.left()), std::max(coin.y(), zone.top()));
    ok_->setFocus();
}

const QString& MessageDialog::Texte() const { return vue_->Texte(); }

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    // As with the system's boxes, Ctrl+C copies the message.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(Texte());
        return;
    }
    QDialog::keyPressEvent(event);
}
