#include "TApplication.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <QWidget>
#include <memory>
#include <vector>

#include "ApplicationIcon.h"
#include "ApplicationTitle.h"
#include "CaughtError.h"
#include "BoxTexts.h"
#include "MessageDialog.h"
#include "Platform.h"
#include "Runtime.h"
#include "ApplicationConstruction.h"
#include "Windows1252Text.h"
#include "WindowShowing.h"
#include "exceptions.h"

TApplication* Application = nullptr;

namespace {

// What a cancelled mode ends: a pointer grab. (Open menus need nothing more:
// Qt closes them when the box opens.)
void CancelMouseMode() {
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
// falls short of that in three ways:
// - it holds back only input that comes through a window: a click or a key
//   sent straight to a control (as an accessibility tool or an input method
//   may send it) still reaches a key or the display, so a calculation could
//   go on behind the box;
// - the windows do not read as disabled while the box is open, so a screen
//   reader, or anything that asks, sees keys it cannot use as usable;
// - once the box is closed no window is active and no control has the
//   focus: the keyboard reaches nothing until the user clicks, and the
//   display never gets its selection back.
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
    : QApplication(ArgcWithoutOptions(argv), ArgvWithoutOptions()) {
    FinishConstruction();
    AdaptToPlatform();
    Application = this;
    // A program that is no file (in a browser) is known by the name it was
    // started under: there argv[0] is the name the page gives it.
    const QString file = applicationFilePath();
    title_ = TitleFromFile(file.isEmpty() && argv[0] != nullptr ? QString::fromLocal8Bit(argv[0]) : file);
    setWindowIcon(ApplicationIcon());
    setDesktopFileName(QStringLiteral(CALC_APP_ID));
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this) Application = nullptr;
}

void TApplication::Adopt(QWidget* form, std::function<void()> forget) {
    forms_.emplace_back(form, std::move(forget));
    if (mainForm_ == nullptr) mainForm_ = form;
}

void TApplication::DestroyForms() {
    auto forms = std::move(forms_);
    forms_.clear();
    for (auto& [form, forget] : forms) {
        delete form.data();
        forget();
    }
}

int TApplication::Run(const std::function<void()>& startupSteps) {
    const auto error = Catching([&] {
        startupSteps();
        if (mainForm_ != nullptr) {
            ShowMainWindow(*mainForm_);
            mainForm_->activateWindow();
        }
    });
    if (error) {
        DestroyForms();
        MessageBox(FromWindows1252(error->Message()), QString::fromUtf8(kStartupErrorCaption), QMessageBox::Critical);
        return 1;
    }
    const int code = mainForm_ != nullptr ? exec() : 0;
    DestroyForms();
    return code;
}

int TApplication::MessageBox(const QString& text, const QString& title, QMessageBox::Icon icon) {
    auto disabled = std::make_unique<WindowsDisabledWhileBoxOpen>();
    const QPointer<QWidget> active = disabled->Active();
    auto box = std::make_unique<MessageDialog>(text, title, icon, active ? active->screen() : nullptr);
    // The box belongs to the program's window: a Wayland compositor, which
    // places every window itself, then keeps the box with it and above it
    // (an X window manager is told the same).
    const QWidget* owner = active ? active.data() : mainForm_.data();
    if (owner != nullptr && owner->isVisible() && owner->windowHandle() != nullptr) {
        box->winId();
        box->windowHandle()->setTransientParent(owner->windowHandle());
    }
    TellPage(text, Urgency::Assertive);
    ShowModalBox(std::move(box), std::move(disabled));
    return QMessageBox::Ok;
}

void TApplication::ReportError(const calc::Exception& error) noexcept {
    try {
        CancelMouseMode();
        MessageBox(FromWindows1252(TextWithPeriod(error.Message())), title_, QMessageBox::Critical);
    } catch (...) {
        // Nothing more can be told: the program goes on.
    }
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) RereadDecimalSeparator();
    return QApplication::event(event);
}
