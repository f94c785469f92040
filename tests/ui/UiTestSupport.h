// What every window test shares: the pinned environment, the watcher that
// records and closes every box (so no test can hang on one), a fresh main
// window for each test, and clicks that travel the real event path.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

class KeyButton;
class MessageDialog;
class QWidget;

// How long a test waits for something the window does (a box, a menu, the
// focus): generous, since the machine may be loaded, and only the failing
// case waits that long.
inline constexpr int kWaitMs = 60000;

// Waits until expr holds (processing events), then checks it: QVERIFY and
// QCOMPARE with a wait in front. Written out rather than QTRY_VERIFY and
// QTRY_COMPARE, whose five-second limit a busy machine can pass.
#define WAIT_UNTIL(expr)                                                         \
    do {                                                                            \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, kWaitMs)) \
            QVERIFY2(expr, "still false after waiting");                            \
    } while (false)
#define WAIT_UNTIL_EQUAL(actual, expected)                                                  \
    do {                                                                                  \
        if (!QTest::qWaitFor([&]() { return (actual) == (expected); }, kWaitMs)) \
            QCOMPARE(actual, expected);                                                   \
    } while (false)

// Before the application object exists: offscreen platform, a temporary
// HOME and runtime folder, a French locale (decimal comma).
void PrepareTestEnvironment();

// What a test saw of one box.
struct SeenBox {
    QString class_;  // "MessageDialog", or the class of an unexpected window
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    int openBoxes = 0;  // boxes open at that moment, this one included
};

// Looks for open boxes many times a second, from inside their own event
// loops. Each box is recorded, handed to the current hook, then closed with
// its OK button; any other window that should not be there is recorded too
// and closed.
class Observer : public QObject {
public:
    // One lives in each test's main(), for the whole run.
    Observer();
    ~Observer() override;
    static Observer& Instance();

    // Returns what was seen since the last call, and forgets it.
    QList<SeenBox> Take();

    // Runs while the box is open, before it is closed.
    std::function<void(MessageDialog&)> whileBoxOpen;

private:
    void Inspect();

    QTimer timer_;
    QList<SeenBox> views_;
    bool busy_ = false;
};

// Destroys the current window if any, and its engine with it; creates the
// window the way start-up does, with an engine in its start state, shows it
// and waits until it is active. Returns false if it never became active.
bool NewForm();

// A click at the middle of a widget (or at pos), through the window.
void Click(QWidget* target, Qt::MouseButton button = Qt::LeftButton);
void ClickAt(QWidget* target, QPoint pos, Qt::MouseButton button = Qt::LeftButton);

// The window's key with that caption ("7", "=", "Clear", ...).
KeyButton* Key(const QString& caption);

// Clicks each key of a sequence written "[5][/][0][0][=]".
void PressKeys(const QString& suite);

// The display text as shown.
QString ShownText();

// The texts of the boxes seen since the last call, in order.
QStringList BoxTexts();
