// The application object: the title, the application icon, the message box
// that every box of the program goes through, the event loop and the error
// display.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

namespace calc {
class Exception;
}

class TApplication final : public QApplication {
    Q_OBJECT

public:
    // Forms the title from the executable's name and sets the application
    // icon. Of the command line only argv[0] is used: Qt's own options have
    // no effect. A platform that cannot start (no display) ends the program
    // with a message on standard error and exit code 1.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    const QString& Title() const { return title_; }

    // The program installs no initialisation hook, so this does nothing.
    void Initialize() {}

    // Builds a form; on failure the reference stays empty and the error goes
    // on up. The first form created is the main form. The application
    // destroys its forms when the loop has ended.
    template <class TForm>
    void CreateForm(TForm*& reference) {
        reference = nullptr;
        reference = new TForm();
        TForm* const form = reference;
        Adopt(form, [&reference, form] {
            if (reference == form) reference = nullptr;
        });
    }

    // Start-up and the loop: runs the creation steps, shows the main form,
    // then processes events until the main form is closed, and destroys the
    // forms. Returns the exit code: 0, or 1 when start-up failed (after an
    // "Erreur d'application" box).
    int Run(const std::function<void()>& startupSteps);

    // Shows a modal box owned by the application. While it is open every
    // visible, enabled window of the program is disabled; afterwards they are
    // enabled again, each gets its focused control back and the window that
    // was active is activated again. Every box has one button, OK, and this
    // returns QMessageBox::Ok; in a browser it returns at once, the box
    // still open (modal all the same), since nothing can wait for it there.
    int MessageBox(const QString& text, const QString& title, QMessageBox::Icon icon);

    // The error display: ends any pointer grab, then shows the message
    // (with its final period) captioned with the title, error icon, one OK.
    // Never fails: a box that cannot be shown is given up.
    void ReportError(const calc::Exception& error) noexcept;

protected:
    bool event(QEvent* event) override;

private:
    void Adopt(QWidget* form, std::function<void()> forget);
    void DestroyForms();

    QString title_;
    QPointer<QWidget> mainForm_;
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> forms_;
};

// The one application object, like the run-time's global.
extern TApplication* Application;
