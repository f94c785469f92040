// The application object: its title, the start-up and the loop with their
// exit codes, the message box every box goes through (disabling, focus and
// activation given back, long texts), the period of error texts and the
// decimal separator following locale changes.
#include <QClipboard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <stdexcept>

#include "ApplicationTitle.h"
#include "DisplayEdit.h"
#include "BoxTexts.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "WrappedTextView.h"

namespace {

// A window whose constructor throws, so that its creation fails before any object exists.
struct FailingForm : QWidget {
    FailingForm() { throw std::runtime_error("construction impossible"); }
};

// Joins the wrapped lines with nothing between them. The result equals the original text only if
// each character, blanks at the line ends included, belongs to exactly one line.
QString Lines(const WrappedTextView& view) {
    QString all;
    for (qsizetype k = 0; k < view.LineCount(); ++k) all += view.Line(k);
    return all;
}

}  // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    // A test that expects boxes must take them itself, through BoxTexts or Take. Whatever is left
    // here is a box nobody expected, and fails the test.
    void cleanup() {
        Observer::Instance().whileBoxOpen = nullptr;
        QCOMPARE(BoxTexts(), QStringList());
    }

    // The rows fix the order of the steps: the folder goes first, or "/opt/v2.2/MaCALC" would be
    // cut inside "v2.2"; then the name is cut at its first dot, not its last; then all letters but
    // the first are lowered. "CALC.V2.EXE" gives "CALC", then "Calc". A name that starts with a
    // dot leaves nothing.
    void titleFromTheFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("several dots, capitals") << "CALC.V2.EXE" << "Calc";
        QTest::newRow("lower case kept") << "calculatrice.exe" << "calculatrice";
        QTest::newRow("folder removed") << "/usr/local/bin/calculatrice" << "calculatrice";
        QTest::newRow("dot in a folder") << "/opt/v2.2/MaCALC" << "Macalc";
        QTest::newRow("first letter kept as is") << "mACHINE.bin" << "machine";
        QTest::newRow("accented") << "ÉCRAN.X" << "Écran";
        QTest::newRow("one letter") << "Z" << "Z";
        QTest::newRow("starts with a dot") << "/tmp/.cache" << "";
    }

    void titleFromTheFile() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromFile(path), title);
    }

    void titleOfThisApplication() {
        // This test runs as "test_application".
        QCOMPARE(Application->Title(), QStringLiteral("test_application"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The rows follow the byte value of the last character: above the period (0x2E) a period is
    // added, otherwise not. The slash, 0x2F, gets one; the hyphen, 0x2D, does not. 0xFF gets one
    // as well, so the byte must be compared as unsigned. An empty message stays empty.
    void finalPeriod_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("letter") << QByteArray("correcte") << QByteArray("correcte.");
        QTest::newRow("accented letter") << QByteArray("z\xE9ro") << QByteArray("z\xE9ro.");
        QTest::newRow("digit") << QByteArray("1E400") << QByteArray("1E400.");
        QTest::newRow("slash, just above the period") << QByteArray("a/") << QByteArray("a/.");
        QTest::newRow("period") << QByteArray("fin.") << QByteArray("fin.");
        QTest::newRow("exclamation") << QByteArray("Non!") << QByteArray("Non!");
        QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
        QTest::newRow("hyphen") << QByteArray("a-") << QByteArray("a-");
        QTest::newRow("space") << QByteArray("a ") << QByteArray("a ");
        QTest::newRow("control character") << QByteArray("a\x01") << QByteArray("a\x01");
        QTest::newRow("byte above 0x7F") << QByteArray("a\xFF") << QByteArray("a\xFF.");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void finalPeriod() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, text);
        // Compared as bytes, since a lone 0xE9 or 0xFF is not valid UTF-8 and would not survive a
        // conversion to QString.
        QCOMPARE(QByteArray::fromStdString(TextWithPeriod(message.toStdString())), text);
    }

    void loopAndExitCode() {
        // This test needs a window created inside Run, so one left by an earlier test goes first;
        // deleting a null pointer does no harm.
        delete Form1;
        bool shownActive = false;
        const int code = Application->Run([&] {
            Application->Initialize();
            Application->CreateForm(Form1);
            // With a zero delay the function runs once the event loop turns, after the start-up
            // function has returned. Form1 as context object cancels it if the window is destroyed
            // before that.
            QTimer::singleShot(0, Form1, [&] {
                // The order of the conditions matters: the focus widget is read only after the
                // window has become active, since an inactive application has none.
                shownActive = Form1->isVisible() && QTest::qWaitForWindowActive(Form1, kWaitMs) &&
                            QApplication::focusWidget() == Form1->EditChiffres;
                // Closing the window is what ends the loop and lets Run return.
                Form1->close();
            });
        });
        QCOMPARE(code, 0);
        QVERIFY(shownActive);
        QCOMPARE(Form1, nullptr);  // the window and its controls are gone
    }

    void failureAtStartup_data() {
        QTest::addColumn<bool>("inForm");
        QTest::newRow("while building the window") << true;
        QTest::newRow("before it") << false;
    }

    void failureAtStartup() {
        QFETCH(bool, inForm);
        FailingForm* form = nullptr;
        // Both rows throw the same message, so the same expectations serve. In the first one the
        // exception leaves CreateForm and the throw below it is not reached.
        const int code = Application->Run([&] {
            if (inForm) Application->CreateForm(form);
            throw std::runtime_error("construction impossible");
        });
        QCOMPARE(code, 1);
        // A failed construction must not leave a pointer to a window that does not exist.
        QCOMPARE(form, nullptr);
        const QList<SeenBox> boxes = Observer::Instance().Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Erreur d'application"));
        QCOMPARE(boxes[0].text, QStringLiteral("construction impossible"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    }

    // Four kinds of window tell the rule apart: the main one, another visible one, one never
    // shown, and one visible but already disabled by its owner.
    void theBoxDisablesTheVisibleWindows() {
        QVERIFY(NewForm());
        QWidget other;
        other.show();
        QWidget hidden;
        QWidget inert;
        inert.setEnabled(false);
        inert.show();
        // The windows shown above may have taken the activation. The main window must be active,
        // with the focus on a known key, for the checks at the end to mean something.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kWaitMs));
        Key("5")->setFocus();

        QList<bool> enabled;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            enabled = {Form1->isEnabled(), other.isEnabled(), hidden.isEnabled(), inert.isEnabled(),
                        box.isEnabled()};
        };
        // Returns only once the box is closed; the observer closes it with OK, hence the value.
        QCOMPARE(Application->MessageBox(QStringLiteral("texte"), QStringLiteral("titre"),
                                         QMessageBox::Warning),
                 int(QMessageBox::Ok));
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("texte")});
        // In order: the main window and the other visible one are disabled, the hidden one is left
        // alone, the inert one was disabled already, and the box itself stays usable.
        QCOMPARE(enabled, (QList<bool>{false, false, true, false, true}));
        QVERIFY(Form1->isEnabled());
        QVERIFY(other.isEnabled());
        // Only what the box disabled is enabled again; a window that was disabled before it must
        // remain so.
        QVERIFY(!inert.isEnabled());
        // The window system gives the activation back through events, possibly after MessageBox
        // has returned, so it is waited for.
        WAIT_UNTIL_EQUAL(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Key("5"));
    }

    // The box is tied to the window that was active, so that a compositor
    // that places windows itself keeps it with that window and above it.
    void theBoxBelongsToTheActiveWindow_data() {
        QTest::addColumn<bool>("theForm");
        QTest::newRow("the calculator active") << true;
        QTest::newRow("another window of the program active") << false;
    }

    void theBoxBelongsToTheActiveWindow() {
        QFETCH(bool, theForm);
        QVERIFY(NewForm());
        QWidget other;
        other.show();
        // Both windows are visible in both rows; only the active one differs. A box always tied to
        // the main window would therefore fail the second row.
        QWidget* const active = theForm ? static_cast<QWidget*>(Form1) : &other;
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active, kWaitMs));

        QWindow* parent = nullptr;
        bool modal = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            // Read while the box is open, as its native window cannot be counted on afterwards.
            // windowHandle is null until that window exists, and a null parent then fails the
            // check below.
            parent = box.windowHandle() != nullptr ? box.windowHandle()->transientParent() : nullptr;
            modal = box.windowHandle() != nullptr && box.windowHandle()->modality() == Qt::ApplicationModal;
        };
        Application->MessageBox(QStringLiteral("texte"), QStringLiteral("titre"), QMessageBox::Information);
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("texte")});
        QVERIFY(parent != nullptr);
        QCOMPARE(parent, active->windowHandle());
        QVERIFY(modal);
        WAIT_UNTIL_EQUAL(QApplication::activeWindow(), active);
    }

    void theBoxGivesBackTheDisplaySelection() {
        QVERIFY(NewForm());
        Form1->EditChiffres->Write("12345");
        Form1->EditChiffres->setFocus();
        // Set after the focus, because entering the field can select the whole text and would
        // replace this selection. Start 1 and length 2 in "12345" give "23".
        Form1->EditChiffres->setSelection(1, 2);
        Application->MessageBox(QStringLiteral("x"), QStringLiteral("y"), QMessageBox::NoIcon);
        QCOMPARE(BoxTexts().size(), 1);
        WAIT_UNTIL_EQUAL(QApplication::focusWidget(), Form1->EditChiffres);
        QCOMPARE(Form1->EditChiffres->selectedText(), QStringLiteral("23"));
    }

    // The second column tells whether the text needs the scroll bar: 1000 digits still fit in a
    // box on the test's screen, 8000 do not.
    void longTextFitsOnScreen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short") << QStringLiteral("Division par zéro en virgule flottante.") << false;
        QTest::newRow("one long word") << QString(1000, u'7') << false;
        QTest::newRow("one longer word") << QString(8000, u'7') << true;
        QString phrase;
        for (int i = 0; i < 2000; ++i) phrase += QStringLiteral("mot%1 ").arg(i);
        QTest::newRow("words") << phrase << true;
        QTest::newRow("a megabyte") << QStringLiteral("'") + QString(1 << 20, u'9') +
                                           QStringLiteral("' n'est pas une valeur en virgule flottante correcte.")
                                    << true;
    }

    void longTextFitsOnScreen() {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        bool seen = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            seen = true;
            const QRect screen = box.screen()->availableGeometry();
            QVERIFY2(screen.contains(box.frameGeometry()), "the box does not fit on the screen");
            const WrappedTextView& view = *box.View();
            QCOMPARE(Lines(view), text);  // every character shown, none twice
            const QFontMetricsF fm(view.font());
            // At most about fifty lines are measured, to keep the megabyte case quick: up to 49
            // lines the step is 1 and each line is checked; with 5000 lines the step is 101.
            for (qsizetype k = 0; k < view.LineCount(); k += 1 + view.LineCount() / 50)
                QVERIFY(fm.horizontalAdvance(view.Line(k)) <= view.viewport()->width());
            if (text.size() > 200) QVERIFY(view.LineCount() > 1);
            // Words are not cut where a space allows a break.
            if (text.startsWith(QStringLiteral("mot")))
                for (qsizetype k = 1; k < view.LineCount(); ++k) QVERIFY(view.Line(k - 1).endsWith(u' '));
            // A scroll bar whose maximum is 0 has nothing to scroll, which means that the whole
            // text is in view.
            QCOMPARE(view.verticalScrollBar()->maximum() > 0, scrolls);
            // Ctrl+C must copy the full text, including what is scrolled out of view, and without
            // the breaks added by wrapping.
            QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
        };
        Application->MessageBox(text, QStringLiteral("titre"), QMessageBox::Critical);
        QVERIFY(seen);
        // Checks that a single box appeared, and empties the record that cleanup expects to find
        // empty.
        QCOMPARE(Observer::Instance().Take().size(), 1);
    }

    void separatorFollowsTheLocale() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the separator from its regional settings: test_regional_settings");
#endif
        QVERIFY(NewForm());
        const QByteArray before = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_US.UTF-8");
        QEvent change(QEvent::LocaleChange);
        // Changing the variable alone tells the application nothing; the event, sent directly and
        // handled before sendEvent returns, is what makes it read the locale again.
        QCoreApplication::sendEvent(Application, &change);
        QCOMPARE(SeparateurDecimal, '.');
        // With the point as separator the comma key still types a comma, so "1," is refused as a
        // number.
        PressKeys("[1][,]");
        QCOMPARE(BoxTexts(),
                 QStringList{QStringLiteral("'1,' n'est pas une valeur en virgule flottante correcte.")});

        qputenv("LC_ALL", "de_DE.UTF-8");
        QCoreApplication::sendEvent(Application, &change);
        QCOMPARE(SeparateurDecimal, ',');
        // Clear first, to drop the refused entry. The comma is the separator again, so 1,5 + 2 is
        // accepted and shown as 3,5.
        PressKeys("[Clear][1][,][5][+][2][=]");
        QCOMPARE(ShownText(), QStringLiteral("3,5"));
        // The environment belongs to the whole process, so the former value is put back and
        // announced in the same way, for whatever runs next.
        qputenv("LC_ALL", before);
        QCoreApplication::sendEvent(Application, &change);
    }
};

CALC_UI_TEST_MAIN(TestApplication)
#include "test_application.moc"
