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
inline constexpr int kAttenteMs = 60000;

// Waits until expr holds (processing events), then checks it: QVERIFY and
// QCOMPARE with a wait in front. Written out rather than QTRY_VERIFY and
// QTRY_COMPARE, whose five-second limit a busy machine can pass.
#define ATTENDRE_QUE(expr)                                                         \
    do {                                                                            \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, kAttenteMs)) \
            QVERIFY2(expr, "still false after waiting");                            \
    } while (false)
#define ATTENDRE_EGAL(actual, expected)                                                  \
    do {                                                                                  \
        if (!QTest::qWaitFor([&]() { return (actual) == (expected); }, kAttenteMs)) \
            QCOMPARE(actual, expected);                                                   \
    } while (false)

// Before the application object exists: offscreen platform, a temporary
// HOME and runtime folder, a French locale (decimal comma).
void PreparerEnvironnementDeTest();

// What a test saw of one box.
struct BoiteVue {
    QString classe;  // "MessageDialog", or the class of an unexpected window
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    int boitesOuvertes = 0;  // boxes open at that moment, this one included
};

// Looks for open boxes many times a second, from inside their own event
// loops. Each box is recorded, handed to the current hook, then closed with
// its OK button; any other window that should not be there is recorded too
// and closed.
class Observateur : public QObject {
public:
    // One lives in each test's main(), for the whole run.
    Observateur();
    ~Observateur() override;
    static Observateur& Instance();

    // Returns what was seen since the last call, and forgets it.
    QList<BoiteVue> Prendre();

    // Runs while the box is open, before it is closed.
    std::function<void(MessageDialog&)> pendantLaBoite;

private:
    void Inspecter();

    QTimer minuterie_;
    QList<BoiteVue> vues_;
    bool occupe_ = false;
};

// Destroys the current window if any, puts the engine back to its start
// state, creates the window the way start-up does, shows it and waits until
// it is active. Returns false if it never became active.
bool NouvelleFiche();

// A click at the middle of a widget (or at pos), through the window.
void Cliquer(QWidget* cible, Qt::MouseButton bouton = Qt::LeftButton);
void CliquerEn(QWidget* cible, QPoint pos, Qt::MouseButton bouton = Qt::LeftButton);

// The key of the window whose caption is legende ("7", "=", "Clear", ...).
KeyButton* Touche(const QString& legende);

// Clicks each key of a sequence written "[5][/][0][0][=]".
void Touches(const QString& suite);

// The display text as shown.
QString Affichage();

// The texts of the boxes seen since the last call, in order.
QStringList TextesDesBoites();
