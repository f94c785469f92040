#include "TApplication.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QWidget>
#include <exception>
#include <vector>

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

// While a box is open, every other visible, enabled window of the program is
// disabled; when it closes they are enabled again, each gets back the control
// that had its focus, and the window that was active is activated again.
// Disabling takes the focus from a window's control; the display field takes
// that loss as a while away (KeptSelection's FocusOutForAWhile), so getting
// its focus back is a return that brings back its selection.
//
// The box is application-modal as well (exec()), but Qt's modality alone
// does not give this; tried without the disabling (and without giving the
// focus back), on the offscreen platform:
// - it holds back only what comes through a window: in test_errors'
//   laFenetreNePrendAucunClicPendantLaBoite the click through the window on
//   "8" is held back, but the click sent to "7" and the "9" typed into the
//   field reach them, and the display reads "79";
// - the windows do not read as disabled while the box is open
//   (test_application's laBoiteDesactiveLesFenetresVisibles,
//   test_keyboard_mouse's aProposAvecLUnOuLAutreBouton, test_monkey's
//   gestesAuHasard; test_hostile_texts fails as well);
// - once the box is closed no window is active and no control has the focus
//   (test_application's laBoiteAppartientALaFenetreActive, and
//   laBoiteRendLaSelectionDeLAffichage: the field never gets its return).
class WindowsDisabledWhileBoxOpen {
public:
    WindowsDisabledWhileBoxOpen() : active_(QApplication::activeWindow()) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isEnabled()) windows_.push_back({w, w->focusWidget()});
        for (const Window& w : windows_) w.window->setEnabled(false);
    }
    ~WindowsDisabledWhileBoxOpen() {
        for (const Window& w : windows_)
            if (w.window) w.window->setEnabled(true);
        for (const Window& w : windows_)
            if (w.focus) w.focus->setFocus();
        if (active_) active_->activateWindow();
    }
    WindowsDisabledWhileBoxOpen(const WindowsDisabledWhileBoxOpen&) = delete;
    WindowsDisabledWhileBoxOpen& operator=(const WindowsDisabledWhileBoxOpen&) = delete;

    QWidget* Active() const { return active_; }

private:
    struct Window {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    QPointer<QWidget> active_;
    std::vector<Window> windows_;
};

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
    const WindowsDisabledWhileBoxOpen inertes;
    const QPointer<QWidget> active = inertes.Active();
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
