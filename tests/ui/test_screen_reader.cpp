// What a screen reader is told beyond the tree: each display change a key
// makes announced once, with the final text, while typing in the display
// announces nothing; the display's line as one run of text attributes; its
// selection told only once the user made it; the window's menu opening on
// its item; a box's OK button described by the message. tests/orca checks
// what Orca itself makes of it.
#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "DisplayAnnouncement.h"
#include "DisplayEdit.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"

namespace {

DisplayEdit* Field() { return Form1->EditChiffres; }
DisplayAnnouncement* Announcement() { return Field()->findChild<DisplayAnnouncement*>(); }

QAccessibleTextInterface* FieldText() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Field());
    return iface != nullptr ? iface->textInterface() : nullptr;
}

// Clicks each key of "[7][+]..." and lets the queued announcement of each go
// out before the next, as between two clicks of the user.
void KeyByKey(const QString& suite) {
    qsizetype i = 0;
    while ((i = suite.indexOf(u'[', i)) >= 0) {
        const qsizetype end = suite.indexOf(u']', i + 1);
        PressKeys(suite.mid(i, end - i + 1));
        QCoreApplication::processEvents();
        i = end + 1;
    }
}

}  // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NewForm()); }
    void cleanup() { BoxTexts(); }

    void everyChangeByAKeyIsAnnounced_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("announcements");
        QTest::newRow("[7][+][5][=]") << "[7][+][5][=]" << QStringList{"7", "vide", "5", "12"};
        // The digit after a result empties the display, then writes: one announcement.
        QTest::newRow("[1][2][=][3]") << "[1][2][=][3]" << QStringList{"1", "12", "3"};
        QTest::newRow("[5][/][0][=]") << "[5][/][0][=]" << QStringList{"5", "vide", "0", "Math. error"};
        QTest::newRow("[0][,][0]") << "[0][,][0]" << QStringList{"0", "0,", "0,0"};
        QTest::newRow("[9][CE]") << "[9][CE]" << QStringList{"9", "vide"};
        // A change made by a key that then opens a box.
        QTest::newRow("[,][,]") << "[,][,]" << QStringList{",", ",,"};
        // Keys that leave the text as it was say nothing.
        QTest::newRow("[Clear][CE][=]") << "[Clear][CE][=]" << QStringList{};
    }
    void everyChangeByAKeyIsAnnounced() {
        QFETCH(QString, keys);
        QFETCH(QStringList, announcements);
        QVERIFY(Announcement() != nullptr);
        QSignalSpy spy(Announcement(), &DisplayAnnouncement::Announced);
        KeyByKey(keys);
        QStringList said;
        for (const QList<QVariant>& call : spy) said << call.at(0).toString();
        QCOMPARE(said, announcements);
        QVERIFY(qobject_cast<KeyButton*>(QApplication::focusWidget()) != nullptr);
        if (!announcements.isEmpty()) QCOMPARE(Announcement()->Last(), announcements.last());
    }

    // The key's change is news even when the focus is gone by the time it
    // is told: a box the key opened may have closed already, the focus not
    // back on the key yet (a window's activation comes late under Windows).
    void aChangeByAKeyIsAnnouncedAfterTheFocusLeft() {
        QSignalSpy spy(Announcement(), &DisplayAnnouncement::Announced);
        KeyButton* seven = Key(QStringLiteral("7"));
        seven->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), seven);
        // The click's handler runs, and the focus goes before the queued
        // announcement does.
        seven->click();
        seven->clearFocus();
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("7"));
    }

    // A change while the focus is on no key of the window (the program
    // writing the display by itself) is not a key's news.
    void aChangeWithoutAKeyIsNotAnnounced() {
        QSignalSpy spy(Announcement(), &DisplayAnnouncement::Announced);
        QApplication::focusWidget()->clearFocus();
        Field()->Write("42");
        QCoreApplication::processEvents();
        QCOMPARE(Field()->text(), QStringLiteral("42"));
        QCOMPARE(spy.count(), 0);
    }

    // The reader's own echo speaks what the user types.
    void typingInTheDisplayAnnouncesNothing() {
        QSignalSpy spy(Announcement(), &DisplayAnnouncement::Announced);
        Field()->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(Field(), "12,5");
        QCoreApplication::processEvents();
        QCOMPARE(Field()->text(), QStringLiteral("12,5"));
        QCOMPARE(spy.count(), 0);
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Before Qt 6.8 the announcement is a notification named by its text.
    void theNotificationCarriesTheAnnouncement() {
        KeyByKey("[4][2]");
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(Announcement());
        QVERIFY(notification != nullptr);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), QStringLiteral("42"));
        QCOMPARE(notification->parent()->object(), Field());
        QVERIFY(!notification->state().focusable);
    }
#endif

    // Whatever the offset, its end included, the run is the whole line: a
    // reader that builds the line from runs reads it whole.
    void theDisplayIsOneAttributeRun_data() {
        QTest::addColumn<QString>("text");
        for (const char* t : {"12", "Math. error", "0,", "", "-1,5E-10"}) QTest::newRow(t) << QString::fromLatin1(t);
    }
    void theDisplayIsOneAttributeRun() {
        QFETCH(QString, text);
        Field()->Write(text.toStdString());
        QAccessibleTextInterface* t = FieldText();
        QVERIFY(t != nullptr);
        const int n = static_cast<int>(text.size());
        QCOMPARE(t->characterCount(), n);
        QCOMPARE(t->text(0, n), text);
        for (int offset = 0; offset <= n; ++offset) {
            int start = -9;
            int end = -9;
            t->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, n);
            QCOMPARE(t->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), text);
            QCOMPARE(start, 0);
            QCOMPARE(end, n);
        }
    }

    void theWordsAndCharactersOfTheDisplay() {
        Field()->Write("Math. error");
        QAccessibleTextInterface* t = FieldText();
        int start = -9;
        int end = -9;
        QCOMPARE(t->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QStringLiteral("Math. "));
        QCOMPARE(t->textAfterOffset(2, QAccessible::WordBoundary, &start, &end), QStringLiteral("error"));
        QCOMPARE(start, 6);
        QCOMPARE(t->textBeforeOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("Math. "));
        QCOMPARE(t->textAtOffset(10, QAccessible::CharBoundary, &start, &end), QStringLiteral("r"));
        QCOMPARE(t->textAtOffset(11, QAccessible::CharBoundary, &start, &end), QString());
        QCOMPARE(start, 11);
    }

    // The selection the field makes on entry, and the one it keeps hidden
    // while a key has the focus, are not told; one the user makes is.
    void theSpokenSelectionIsTheUsers() {
        Field()->Write("123");
        QAccessibleTextInterface* t = FieldText();
        Key("CE")->setFocus();
        QTest::keyClick(Key("CE"), Qt::Key_Tab);
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("123"));
        QCOMPARE(t->selectionCount(), 0);

        QTest::keyClick(Field(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(t->selectionCount(), 1);
        int start = -9;
        int end = -9;
        t->selection(0, &start, &end);
        QCOMPARE(Field()->selectedText(), QStringLiteral("12"));
        QCOMPARE(std::make_pair(start, end), std::make_pair(0, 2));

        Key("1")->setFocus();
        QCOMPARE(Field()->selectedText(), QStringLiteral("12"));  // kept, hidden
        QCOMPARE(t->selectionCount(), 0);
        t->selection(0, &start, &end);
        QCOMPARE(std::make_pair(start, end), std::make_pair(0, 0));
    }

    // Asked for from the keyboard, the menu opens on its item, which a reader
    // is told; after a right click no item is lit until the pointer or the
    // keyboard reaches one.
    void theMenuOpensOnItsItemFromTheKeyboardOnly() {
        for (const auto reason : {QContextMenuEvent::Keyboard, QContextMenuEvent::Mouse}) {
            QContextMenuEvent request(reason, QPoint(5, 5), Form1->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(Form1, &request);
            WAIT_UNTIL(Form1->PopupMenu1->isVisible());
            QCOMPARE(Form1->PopupMenu1->activeAction(),
                     reason == QContextMenuEvent::Keyboard ? Form1->proposde1 : nullptr);
            Form1->PopupMenu1->close();
            WAIT_UNTIL(!Form1->PopupMenu1->isVisible());
        }
    }

    void theOkButtonIsDescribedByTheMessage() {
        MessageDialog box(QStringLiteral("Division par zéro en virgule flottante."), QStringLiteral("x"),
                            QMessageBox::Critical, nullptr);
        QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(box.OkButton());
        QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(ok->text(QAccessible::Description), QStringLiteral("Division par zéro en virgule flottante."));
    }
};

CALC_UI_TEST_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
