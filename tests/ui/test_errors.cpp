// Errors raised by the keys, through the real event path: the guard, the
// floating-point reset, the boxes and their texts, and the state the
// calculator is left in.
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <cfenv>
#include <stdexcept>

#include "DisplayEdit.h"
#include "Guard.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "exceptions.h"
#include "fpu.h"

namespace {

// Makes calculator keys fail on a fresh form and checks the error boxes and what remains
// afterwards. Keys go in through PressKeys or Click, the Observer records the boxes that open, and
// a test collects them with Take or BoxTexts, which also empties the record. A box left
// uncollected fails cleanup. To look at the program while a box is open, a test sets whileBoxOpen
// before the failing key. That callback and the floating-point environment outlast a form, so
// cleanup resets both.
const QString kEmptyNotANumber = QStringLiteral("'' n'est pas une valeur en virgule flottante correcte.");

void Type(const QString& text) {
    Form1->EditChiffres->setFocus();
    // Makes the first character typed replace the old display; without it the text would be
    // inserted into what is there.
    Form1->EditChiffres->selectAll();
    QTest::keyClicks(Form1->EditChiffres, text);
}

// A state the program never sets: rounding down, an overflow flag pending.
void DisturbEnvironment() {
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_OVERFLOW);
}

}  // namespace

class TestErrors : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NewForm()); }
    // Resets come before the comparison, because a failing QCOMPARE returns at once and would
    // leave the next test a disturbed environment. The callback has to go too: it captures locals
    // of the finished test by reference.
    void cleanup() {
        calc::RestoreFloatingPointEnvironment();
        Observer::Instance().whileBoxOpen = nullptr;
        QCOMPARE(BoxTexts(), QStringList());
    }

    // Every key that can fail reaches the error box through its binding.
    void everyKeyThatFails_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // A digit or a comma on a fresh display raises nothing, so these rows press [=] first. The
        // operators below fail directly on the empty display.
        for (const char* k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ","})
            QTest::newRow(k) << QStringLiteral("[=][%1]").arg(QLatin1String(k)) << kEmptyNotANumber;
        for (const char* k : {"+", "-", "x", "/"})
            QTest::newRow(k) << QStringLiteral("[%1]").arg(QLatin1String(k)) << kEmptyNotANumber;
        QTest::newRow("=") << "[5][/][0][0][=]" << QStringLiteral("Division par zéro en virgule flottante.");
    }

    void everyKeyThatFails() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        PressKeys(keys);
        const QList<SeenBox> boxes = Observer::Instance().Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].class_, QStringLiteral("MessageDialog"));
        QCOMPARE(boxes[0].text, text);
        QCOMPARE(boxes[0].title, Application->Title());
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].buttons.size(), 1);
        // Drops the mnemonic mark, so "&OK" and "OK" both pass.
        QCOMPARE(QString(boxes[0].buttons[0]).remove(u'&'), QStringLiteral("OK"));
    }

    void theTitleIsTheApplications() {
        // This test runs as "TESTS.Erreurs.ui".
        PressKeys("[+]");
        const QList<SeenBox> boxes = Observer::Instance().Take();
        QCOMPARE(boxes.size(), 1);
        // The expected title keeps what precedes the first dot and lowers the letters after the
        // initial: "TESTS.Erreurs.ui" gives "TESTS", then "Tests".
        QCOMPARE(boxes[0].title, QStringLiteral("Tests"));
    }

    // The failing [+] must leave the pending operation alone: 9 and "x" are still held, so [4][=]
    // then gives 9 x 4 = 36.
    void operatorOnAnEmptyDisplay() {
        PressKeys("[9][x][CE][+]");
        QCOMPARE(BoxTexts(), QStringList{kEmptyNotANumber});
        QCOMPARE(ShownText(), QString());
        QCOMPARE(Form1->Engine().Nombre1, 9.0);
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("x"));
        PressKeys("[4][=]");
        QCOMPARE(ShownText(), QStringLiteral("36"));
    }

    void divisionByZeroThenCleanCalculation() {
        PressKeys("[5][/][0][0]");
        bool resetBeforeTheBox = false;
        QString displayWhileBoxOpen;
        // Samples the state while the box is open; checking after PressKeys could not tell a reset
        // made before the box from one made after it.
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) {
            resetBeforeTheBox = calc::FloatingPointEnvironmentIsDefault();
            displayWhileBoxOpen = ShownText();
        };
        DisturbEnvironment();
        // Proves the disturbance took hold; otherwise the reset check below would pass without any
        // reset.
        QVERIFY(!calc::FloatingPointEnvironmentIsDefault());
        PressKeys("[=]");
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Division par zéro en virgule flottante.")});
        QVERIFY(resetBeforeTheBox);
        QCOMPARE(displayWhileBoxOpen, QStringLiteral("00"));
        QCOMPARE(ShownText(), QStringLiteral("00"));
        // The failed division keeps its first operand, 5, and the display keeps the divisor as
        // typed.
        QCOMPARE(Form1->Engine().Nombre1, 5.0);
        PressKeys("[Clear][1][+][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("2"));
        QVERIFY(calc::FloatingPointEnvironmentIsDefault());
    }

    void aConversionErrorLeavesTheEnvironment() {
        // -1 is no rounding mode, so the last comparison fails if the callback never runs.
        int roundingWhileBoxOpen = -1;
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) { roundingWhileBoxOpen = std::fegetround(); };
        std::fesetround(FE_DOWNWARD);
        PressKeys("[+]");
        QCOMPARE(BoxTexts(), QStringList{kEmptyNotANumber});
        // Unlike a division by zero, a conversion error resets nothing: the downward rounding set
        // above is still in force behind the box. cleanup restores it.
        QCOMPARE(roundingWhileBoxOpen, FE_DOWNWARD);
    }

    // 0 / 0 is an invalid operation, not a division by zero, hence a different text from that of 5
    // / 0.
    void zeroOverZero() {
        PressKeys("[0][/][0][0][=]");
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Opération en virgule flottante incorrecte.")});
        QCOMPARE(ShownText(), QStringLiteral("00"));
    }

    void overflowingProduct() {
        QString displayWhileBoxOpen;
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) { displayWhileBoxOpen = ShownText(); };
        Type(QStringLiteral("1E300"));
        PressKeys("[x]");
        Type(QStringLiteral("1E30"));
        // The [0] key completes the second operand, 1E30 becoming 1E300. The product 1E600 exceeds
        // the largest double, about 1.8E308.
        PressKeys("[0][=]");
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("Débordement en virgule flottante.")});
        // The result is written before the error is raised: the display already shows 1E600 behind
        // the box, while Nombre1 still holds the first operand.
        QCOMPARE(displayWhileBoxOpen, QStringLiteral("1E600"));
        QCOMPARE(Form1->Engine().Nombre1, 1e300);
        QCOMPARE(Form1->Engine().ResultatAffiche, 1);
    }

    void productBelowTheMinimumShowsNoBox() {
        Type(QStringLiteral("1E-300"));
        PressKeys("[x]");
        Type(QStringLiteral("1E-30"));
        // Here 1E-30 becomes 1E-300 and the product is 1E-600, below the smallest double. The
        // display keeps that value, but Nombre1 receives 0, without an error.
        PressKeys("[0][=]");
        QCOMPARE(BoxTexts(), QStringList());
        QCOMPARE(ShownText(), QStringLiteral("1E-600"));
        QCOMPARE(Form1->Engine().Nombre1, 0.0);
    }

    void twoKeysTwoBoxesInOrder() {
        PressKeys("[,][,][,]");
        const QList<SeenBox> boxes = Observer::Instance().Take();
        // Three commas give two boxes: a single "," passes, then the second and third presses
        // fail. Each text quotes the display with the new comma already in it.
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].text, QStringLiteral("',,' n'est pas une valeur en virgule flottante correcte."));
        QCOMPARE(boxes[1].text, QStringLiteral("',,,' n'est pas une valeur en virgule flottante correcte."));
        // The second opened only once the first was closed.
        QCOMPARE(boxes[0].openBoxes, 1);
        QCOMPARE(boxes[1].openBoxes, 1);
    }

    void theWindowTakesNoClickDuringTheBox() {
        bool disabled = false;
        QString afterClicks;
        // Tries three ways in: an event sent to the key itself, a click through the window, and
        // typing in the field.
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) {
            disabled = !Form1->isEnabled();
            QTest::mouseClick(Key("7"), Qt::LeftButton);  // straight to the widget
            Click(Key("8"));                              // through the window
            QTest::keyClick(Form1->EditChiffres, Qt::Key_9);
            afterClicks = ShownText();
        };
        PressKeys("[-]");
        QCOMPARE(BoxTexts(), QStringList{kEmptyNotANumber});
        // Also proves that the callback ran, since afterClicks would be empty without it.
        QVERIFY(disabled);
        QCOMPARE(afterClicks, QString());
        // Active and in charge again, the clicked key still focused.
        QVERIFY(Form1->isEnabled());
        // Activation comes back through the window system after the box closes, so it is waited
        // for.
        WAIT_UNTIL_EQUAL(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Key("-"));
        PressKeys("[7]");
        QCOMPARE(ShownText(), QStringLiteral("7"));
    }

    void theFailingKeyIsReleased() {
        KeyButton* plus = Key("+");
        Click(plus);
        // BoxTexts empties the record, so each count of 1 in this test belongs to the latest
        // action alone.
        QCOMPARE(BoxTexts().size(), 1);
        QVERIFY(!plus->isDown());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // From the keyboard as well.
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Space);
        QCOMPARE(BoxTexts().size(), 1);
        QVERIFY(!plus->isDown());
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(BoxTexts().size(), 1);
        // The next click works.
        PressKeys("[3][+][4][=]");
        QCOMPARE(ShownText(), QStringLiteral("7"));
        QCOMPARE(BoxTexts(), QStringList());
    }

    void theDisplayEndsTheGrabAndTheMenus() {
        // Both start non-null, so a callback that never runs cannot pass for "no grab" and "no
        // menu".
        QWidget* grabWhileBoxOpen = Form1;
        QWidget* menuInTheBox = Form1;
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) {
            grabWhileBoxOpen = QWidget::mouseGrabber();
            menuInTheBox = QApplication::activePopupWidget();
        };
        Key("1")->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), Key("1"));
        // popup returns at once, unlike exec, which leaves the menu open while the error is
        // reported below.
        Form1->PopupMenu1->popup(Form1->mapToGlobal(QPoint(10, 10)));
        WAIT_UNTIL(Form1->PopupMenu1->isVisible());
        Application->ReportError(calc::ConversionError("x"));
        QCOMPARE(BoxTexts(),
                 QStringList{QStringLiteral("'x' n'est pas une valeur en virgule flottante correcte.")});
        QCOMPARE(grabWhileBoxOpen, nullptr);
        QCOMPARE(menuInTheBox, nullptr);
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void theWholeDisplayIsQuoted() {
        // Longer than QLineEdit's default limit of 32767 characters, so a cut in the field or in
        // the box text would show.
        const QString long_(40000, u'x');
        QGuiApplication::clipboard()->setText(long_);
        Form1->EditChiffres->setFocus();
        QTest::keyClick(Form1->EditChiffres, Qt::Key_V, Qt::ControlModifier);
        PressKeys("[+]");
        QCOMPARE(BoxTexts(),
                 QStringList{QStringLiteral("'") + long_ + QStringLiteral("' n'est pas une valeur en virgule flottante correcte.")});
    }

    // Errors that are not the calculator's own are shown all the same.
    void otherKindsOfErrors() {
        DisturbEnvironment();
        // An ordinary exception shows its own message with a full stop added, "panne" becoming
        // "panne.", and the disturbed environment stays. A thrown int has no message and gets a
        // fixed text. Only EOverflow, last, brings the reset, so the check between has to come
        // before it.
        RunGuarded([] { throw std::runtime_error("panne"); });
        QVERIFY(!calc::FloatingPointEnvironmentIsDefault());  // not a floating-point fault
        RunGuarded([] { throw 42; });
        RunGuarded([] { throw calc::EOverflow(); });
        QVERIFY(calc::FloatingPointEnvironmentIsDefault());
        QCOMPARE(BoxTexts(), (QStringList{QStringLiteral("panne."), QStringLiteral("Erreur inconnue."),
                                                 QStringLiteral("Débordement en virgule flottante.")}));
    }
};

CALC_UI_TEST_MAIN(TestErrors)
#include "test_errors.moc"
