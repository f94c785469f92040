/*
 * Drives the real window offscreen with simulated clicks while an Observer records and closes the
 * dialogs that appear. Tests create the form with NewForm, press keys by caption, then collect
 * what the dialogs showed through BoxTexts or Take.
 */
#include "UiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "DisplayEdit.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "TApplication.h"
#include "Unit1.h"

// Must run before the application object exists, because Qt picks its platform plugin during
// construction. The static folders last until the process exits.
void PrepareTestEnvironment() {
    static QTemporaryDir home;
    static QTemporaryDir runtime;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("LC_ALL", "fr_FR.UTF-8");
}

namespace {
Observer* gObserver = nullptr;
}

// Valid only while an Observer is alive; otherwise the pointer is null.
Observer& Observer::Instance() { return *gObserver; }

Observer::~Observer() { gObserver = nullptr; }

// A modal dialog runs its own event loop, where this timer keeps firing. That lets a box be closed
// while the call that opened it is still waiting.
Observer::Observer() {
    gObserver = this;
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &Observer::Inspect);
    timer_.start();
}

// Empties the record, so each call returns only dialogs seen since the last one.
QList<SeenBox> Observer::Take() {
    QList<SeenBox> views;
    views.swap(views_);
    return views;
}

void Observer::Inspect() {
    // The simulated click and the callback can process events and let the timer fire again; the
    // flag stops a nested pass from handling the same dialogs twice.
    if (busy_) return;
    busy_ = true;
    QList<QDialog*> openDialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) openDialogs.append(d);
    for (QDialog* d : openDialogs) {
        SeenBox view;
        view.class_ = QString::fromLatin1(d->metaObject()->className());
        view.title = d->windowTitle();
        view.openBoxes = static_cast<int>(openDialogs.size());
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) view.buttons.append(b->text());
        if (auto* box = qobject_cast<MessageDialog*>(d)) {
            view.text = box->Text();
            view.icon = box->Icon();
            if (whileBoxOpen) whileBoxOpen(*box);
            // Closed as a user would: a click on its OK button.
            QPushButton* ok = box->OkButton();
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(box, ok->rect().center()));
            // Fallback if the click left the box open, so the test cannot hang on it.
            if (box->isVisible()) box->reject();
        } else {
            d->reject();
        }
        views_.append(view);
    }
    busy_ = false;
}

bool NewForm() {
    // The old form goes first, so each test starts from a fresh one.
    delete Form1;
    Form1 = nullptr;
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1, kWaitMs);
}

void ClickAt(QWidget* target, QPoint pos, Qt::MouseButton button) {
    QWidget* window = target->window();
    // The event goes to the native window, so the position is converted from widget to window
    // coordinates.
    QTest::mouseClick(window->windowHandle(), button, {}, target->mapTo(window, pos));
}

void Click(QWidget* target, Qt::MouseButton button) {
    ClickAt(target, target->rect().center(), button);
}

KeyButton* Key(const QString& caption) {
    for (KeyButton* t : Form1->findChildren<KeyButton*>())
        if (t->text() == caption) return t;
    // qFatal ends the process, so a mistyped caption never returns a null key.
    qFatal("no key captioned %s", qPrintable(caption));
}

void PressKeys(const QString& suite) {
    // "[1][+][Clear]" gives the captions 1, + and Clear; characters outside brackets are ignored.
    static const QRegularExpression key(QStringLiteral("\\[([^\\]]+)\\]"));
    for (const QRegularExpressionMatch& m : key.globalMatch(suite)) Click(Key(m.captured(1)));
}

QString ShownText() { return Form1->EditChiffres->text(); }

// Consumes the record through Take; a dialog that is not a MessageDialog contributes an empty
// text.
QStringList BoxTexts() {
    QStringList texts;
    for (const SeenBox& v : Observer::Instance().Take()) texts.append(v.text);
    return texts;
}
