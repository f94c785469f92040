#include "TApplication.h"

#include <QEvent>
#include <QScopeGuard>
#include <QWindow>
#include <QWidget>
#include <exception>

#include "AppIcon.h"
#include "ApplicationTitle.h"
#include "ErrorText.h"
#include "MessageDialog.h"
#include "Runtime.h"
#include "StartupGuard.h"
#include "Windows1252Text.h"
#include "exceptions.h"

TApplication* Application = nullptr;

namespace {

// What a cancelled mode ends: a pointer grab. (Open menus need nothing more:
// Qt closes them when the box opens.)
void AnnulerModeSouris() {
    if (QWidget* capture = QWidget::mouseGrabber()) capture->releaseMouse();
}

}  // namespace

TApplication::TApplication(int& /*argc*/, char** argv)
    : QApplication(ArgcSansOptions(argv), ArgvSansOptions()) {
    FinConstruction();
    Application = this;
    titre_ = TitreDepuisFichier(applicationFilePath());
    setWindowIcon(IconeApplication());
    setDesktopFileName(QStringLiteral(CALC_APP_ID));
}

TApplication::~TApplication() {
    DetruireFiches();
    if (Application == this) Application = nullptr;
}

void TApplication::Adopter(QWidget* fiche, std::function<void()> oublier) {
    fiches_.emplace_back(fiche, std::move(oublier));
    if (mainForm_ == nullptr) mainForm_ = fiche;
}

void TApplication::DetruireFiches() {
    auto fiches = std::move(fiches_);
    fiches_.clear();
    for (auto& [fiche, oublier] : fiches) {
        delete fiche.data();
        oublier();
    }
}

int TApplication::Run(const std::function<void()>& etapesDeDemarrage) {
    QString erreur;
    try {
        etapesDeDemarrage();
        if (mainForm_ != nullptr) {
            mainForm_->show();
            mainForm_->activateWindow();
        }
    } catch (const calc::Exception& e) {
        erreur = DepuisWindows1252(e.Message());
    } catch (const std::exception& e) {
        erreur = QString::fromLocal8Bit(e.what());
    } catch (...) {
        erreur = QStringLiteral("Erreur inconnue");
    }
    if (!erreur.isNull()) {
        DetruireFiches();
        MessageBox(erreur, QStringLiteral("Erreur d'application"), QMessageBox::Critical);
        return 1;
    }
    const int code = mainForm_ != nullptr ? exec() : 0;
    DetruireFiches();
    return code;
}

int TApplication::MessageBox(const QString& texte, const QString& titre, QMessageBox::Icon icone) {
    struct Fenetre {
        QPointer<QWidget> fenetre;
        QPointer<QWidget> focus;
    };
    const QPointer<QWidget> active = activeWindow();
    std::vector<Fenetre> desactivees;
    for (QWidget* w : topLevelWidgets())
        if (w->isVisible() && w->isEnabled()) desactivees.push_back({w, w->focusWidget()});
    for (const Fenetre& f : desactivees) f.fenetre->setEnabled(false);

    const auto retablir = qScopeGuard([&] {
        for (const Fenetre& f : desactivees)
            if (f.fenetre) f.fenetre->setEnabled(true);
        // Disabling took the focus away; each window gets its control back.
        // (A control that lost the focus to the disabling takes this as a
        // return, not as a new entry.)
        for (const Fenetre& f : desactivees)
            if (f.focus) f.focus->setFocus();
        if (active) active->activateWindow();
    });
    MessageDialog boite(texte, titre, icone, active ? active->screen() : nullptr);
    // The box belongs to the program's window: a Wayland compositor, which
    // places every window itself, then keeps the box with it and above it
    // (an X window manager is told the same).
    const QWidget* proprietaire = active ? active.data() : mainForm_.data();
    if (proprietaire != nullptr && proprietaire->isVisible() && proprietaire->windowHandle() != nullptr) {
        boite.winId();
        boite.windowHandle()->setTransientParent(proprietaire->windowHandle());
    }
    boite.exec();
    return QMessageBox::Ok;
}

void TApplication::ReportError(const calc::Exception& erreur) noexcept {
    try {
        AnnulerModeSouris();
        MessageBox(DepuisWindows1252(TexteAvecPoint(erreur.Message())), titre_, QMessageBox::Critical);
    } catch (...) {
        // Nothing more can be told: the program goes on.
    }
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) RelireSeparateurDecimal();
    return QApplication::event(event);
}
