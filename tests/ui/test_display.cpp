// The display field as the engine's display holder: the change notification
// through the real QLineEdit, the Windows-1252 border, the lifted length
// limit, when the text gets selected and when the selection shows.
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <utility>

#include "DisplayEdit.h"
#include "KeyButton.h"
#include "UiTestMain.h"
#include "Windows1252Text.h"
#include "Unit1.h"

namespace {

DisplayEdit* Field() { return Form1->EditChiffres; }

// Whether the field, as drawn, shows selected text: any pixel in one of the
// window's highlight colours.
bool ShowsASelection(QWidget* w) {
    const QPalette p = w->window()->palette();
    const QColor active = p.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = p.color(QPalette::Inactive, QPalette::Highlight);
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c == active || c == inactive) return true;
    return false;
}

// Types a text as a keyboard would, one character per key, whatever the
// character (QTest::keyClicks takes Latin-1 only).
void Type(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// "12345" in the focused field, "23" of it selected by the user.
void UserSelection() {
    Field()->Write("12345");
    Field()->setFocus();
    Field()->setSelection(1, 2);
}

}  // namespace

class TestDisplay : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NewForm()); }
    void cleanup() { QCOMPARE(BoxTexts(), QStringList()); }

    // Each row: what was done, and how many times the change handler ran.
    void changesByTheEngine_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("changes");
        QTest::addColumn<QString>("after");
        QTest::newRow("CE on an empty display: equal write") << "" << "[CE]" << 0 << "";
        QTest::newRow("CE on a full display") << "" << "[1][2][CE]" << 3 << "";
        QTest::newRow("digit after = empties then writes") << "" << "[1][+][2][=][5]" << 6 << "5";
        QTest::newRow("= showing what is shown already") << "" << "[0][+][0][=][=]" << 3 << "0";
    }

    void changesByTheEngine() {
        QFETCH(QString, keys);
        QFETCH(int, changes);
        QFETCH(QString, after);
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        PressKeys(keys);
        QCOMPARE(spy.count(), changes);
        QCOMPARE(ShownText(), after);
    }

    void writingEqualTextDoesNothing() {
        Field()->Write("12");
        Field()->setCursorPosition(1);
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        Field()->Write("12");
        QCOMPARE(spy.count(), 0);
        // Not even the caret moved: the field was not touched.
        QCOMPARE(Field()->cursorPosition(), 1);
        Field()->Write("");
        Field()->Write("");
        Field()->Write("7");
        QCOMPARE(spy.count(), 2);
    }

    void theHandlerRunsInsideTheWrite() {
        // The check replaces "A..Z" before Write returns, which runs it again.
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        Field()->Write("A..Z");
        QCOMPARE(Field()->Read(), std::string("Text error"));
        QCOMPARE(spy.count(), 2);
        Field()->Write("a..z");
        QCOMPARE(spy.count(), 4);  // "a..z", then "Text error" again
        QCOMPARE(ShownText(), QStringLiteral("Text error"));
    }

    void editsByUser() {
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        Field()->setFocus();
        QTest::keyClicks(Field(), "12");
        QCOMPARE(spy.count(), 2);
        QTest::keyClick(Field(), Qt::Key_Backspace);
        QCOMPARE(spy.count(), 3);
        QTest::keyClick(Field(), Qt::Key_Z, Qt::ControlModifier);  // undo
        QCOMPARE(spy.count(), 4);
        QCOMPARE(ShownText(), QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("345"));
        QTest::keyClick(Field(), Qt::Key_End);
        QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spy.count(), 5);
        QTest::keyClick(Field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Field(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(spy.count(), 6);
        QCOMPARE(ShownText(), QString());
        // Typing over a selection is one edit.
        Field()->Write("99");
        Field()->selectAll();
        QTest::keyClicks(Field(), "5");
        QCOMPARE(spy.count(), 8);
        QCOMPARE(ShownText(), QStringLiteral("5"));
        // The engine reads what was typed: [+] then [2][=] adds it.
        PressKeys("[+][2][=]");
        QCOMPARE(ShownText(), QStringLiteral("7"));
    }

    void windows1252Boundary_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QByteArray>("readBack");
        QTest::newRow("ascii") << "1,5" << QByteArray("1,5");
        QTest::newRow("e acute") << "é" << QByteArray("\xE9");
        QTest::newRow("euro") << "€" << QByteArray("\x80");
        QTest::newRow("oe ligature") << "œ" << QByteArray("\x9C");
        QTest::newRow("outside the code page") << "中1" << QByteArray("?1");
        QTest::newRow("outside the BMP") << "\U0001F600" << QByteArray("?");
    }

    void windows1252Boundary() {
        QFETCH(QString, tape);
        QFETCH(QByteArray, readBack);
        Field()->setFocus();
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        Type(Field(), tape);
        QCOMPARE(spy.count(), tape.toUcs4().size());
        QCOMPARE(QByteArray::fromStdString(Field()->Read()), readBack);
        // The field shows what the engine reads, "?" included.
        QCOMPARE(Field()->text(), FromWindows1252(readBack.toStdString()));
    }

    // A character Windows-1252 lacks shows as the "?" the engine reads, in
    // the same edit: one change, whose handler already sees the "?".
    void outsideWindows1252ShowsAsTheEngineReadsIt_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("cursor");
        QTest::newRow("cyrillic typed alone") << "" << "ж" << "?" << 1;
        QTest::newRow("mixed, after digits") << "12" << "aж😀b€" << "12a??b€" << 7;
        QTest::newRow("lone surrogate") << "1" << QString(QChar(0xD800)) << "1?" << 2;
        QTest::newRow("question mark kept") << "" << "?é" << "?é" << 2;
    }

    void outsideWindows1252ShowsAsTheEngineReadsIt() {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, cursor);
        Field()->Write(ToWindows1252(before));
        Field()->setFocus();
        QTest::keyClick(Field(), Qt::Key_End);
        QStringList seenByTheHandler;
        const QMetaObject::Connection spyConnection = connect(
            Field(), &QLineEdit::textChanged, Field(),
            [&] { seenByTheHandler << FromWindows1252(Field()->Read()); });
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(seenByTheHandler, QStringList{after});
        QCOMPARE(Field()->text(), after);
        QCOMPARE(Field()->cursorPosition(), cursor);
        disconnect(spyConnection);
    }

    // A paste keeps the first line of what it brings, as the platform's
    // one-line field does, in one change; the text around it stays.
    void aPasteKeepsItsFirstLine_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");  // where the paste goes in `before`
        QTest::addColumn<int>("selected");  // characters selected from the caret
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("LF") << "" << 0 << 0 << "12\n34" << "12";
        QTest::newRow("CR LF") << "" << 0 << 0 << "12\r\n34" << "12";
        QTest::newRow("CR") << "" << 0 << 0 << "12\r34" << "12";
        // Unicode's line separator is a character Windows-1252 lacks.
        QTest::newRow("Unicode line separator") << "" << 0 << 0 << "12\u202834" << "12?34";
        QTest::newRow("several lines") << "" << 0 << 0 << "1\n2\n3\n" << "1";
        QTest::newRow("between digits") << "19" << 1 << 0 << "56\n7" << "1569";
        QTest::newRow("over a selection") << "1889" << 1 << 2 << "2\n3" << "129";
        QTest::newRow("a line break first") << "7" << 1 << 0 << "\n34" << "7";
        QTest::newRow("repeated text around the caret") << "aa" << 1 << 0 << "a\na" << "aaa";
    }

    void aPasteKeepsItsFirstLine() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(int, selected);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        Field()->Write(ToWindows1252(before));
        Field()->setFocus();
        Field()->setSelection(caret, selected);
        if (selected == 0) Field()->setCursorPosition(caret);
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(Field(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Field()->text(), after);
        QCOMPARE(QByteArray::fromStdString(Field()->Read()), QByteArray::fromStdString(ToWindows1252(after)));
        if (after != before) QCOMPARE(spy.count(), 1);
        // The caret stands after what was pasted.
        QCOMPARE(Field()->cursorPosition(), static_cast<int>(after.size() - (before.size() - caret - selected)));
    }

    // The edit menu's Paste goes the same way, and the engine reads the line
    // it kept.
    void theMenusPasteKeepsItsFirstLineToo() {
        Field()->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("3\n4"));
        Field()->paste();  // what the menu's Paste runs
        QCOMPARE(ShownText(), QStringLiteral("3"));
        PressKeys("[+][4][=]");
        QCOMPARE(ShownText(), QStringLiteral("7"));
    }

    void outsideWindows1252TypedOnce() {
        Field()->setFocus();
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        Type(Field(), QStringLiteral("7ж"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("7?"));
        QCOMPARE(Field()->text(), QStringLiteral("7?"));
        // An error box quotes what the display shows.
        PressKeys("[+]");
        QCOMPARE(BoxTexts(), QStringList{QStringLiteral("'7?' n'est pas une valeur en virgule flottante correcte.")});
    }

    // A one-line field: Up and Down move the caret as Left and Right do, and
    // select with Shift.
    void upAndDownMoveTheCursor() {
        Field()->Write("12345");
        Field()->setFocus();
        QTest::keyClick(Field(), Qt::Key_End);
        QSignalSpy spy(Field(), &QLineEdit::textChanged);
        QTest::keyClick(Field(), Qt::Key_Up);
        QCOMPARE(Field()->cursorPosition(), 4);
        QTest::keyClick(Field(), Qt::Key_Up);
        QTest::keyClick(Field(), Qt::Key_Down);
        QCOMPARE(Field()->cursorPosition(), 4);
        QVERIFY(!Field()->hasSelectedText());
        QTest::keyClick(Field(), Qt::Key_Home);
        QTest::keyClick(Field(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Field(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Field()->selectedText(), QStringLiteral("12"));
        QTest::keyClick(Field(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(Field()->selectedText(), QStringLiteral("1"));
        QTest::keyClick(Field(), Qt::Key_Up, Qt::KeypadModifier);
        QCOMPARE(Field()->cursorPosition(), 0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(QApplication::focusWidget(), Field());
    }

    // Up does what Left does, and Down what Right does, whatever the
    // modifiers and whether text is selected; a plain move goes one character
    // from the caret, as QLineEdit documents Left and Right (with text
    // selected, the platform's keyboard scheme may make Left itself differ).
    void upAndDownLikeLeftAndRight_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("selection");
        const std::pair<const char*, Qt::KeyboardModifiers> keys[] = {
            {"alone", Qt::NoModifier},
            {"Shift", Qt::ShiftModifier},
            {"Ctrl", Qt::ControlModifier},
            {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
            {"keypad", Qt::KeypadModifier},
            {"Alt", Qt::AltModifier},
        };
        for (const bool selection : {false, true})
            for (const auto& [name, modifiers] : keys)
                QTest::addRow("%s%s", name, selection ? ", text selected" : "") << modifiers << selection;
    }

    void upAndDownLikeLeftAndRight() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, selection);
        Field()->Write("12 34 56");
        Field()->setFocus();
        const auto after = [&](Qt::Key key) {
            Field()->setCursorPosition(4);
            if (selection) Field()->setSelection(2, 2);
            QTest::keyClick(Field(), key, modifiers);
            return std::make_pair(Field()->cursorPosition(), Field()->selectedText());
        };
        if (selection && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QCOMPARE(after(Qt::Key_Up), std::make_pair(3, QString()));
            QCOMPARE(after(Qt::Key_Down), std::make_pair(5, QString()));
            return;
        }
        QCOMPARE(after(Qt::Key_Up), after(Qt::Key_Left));
        QCOMPARE(after(Qt::Key_Down), after(Qt::Key_Right));
    }

    void everyByteRoundTrips() {
        std::string allBytes;
        for (int byte = 1; byte < 256; ++byte) allBytes += static_cast<char>(byte);
        Field()->Write(allBytes);
        QCOMPARE(QByteArray::fromStdString(Field()->Read()), QByteArray::fromStdString(allBytes));
        QCOMPARE(Field()->text().at(0x80 - 1), QChar(0x20AC));
        QCOMPARE(Field()->text().at(0xE9 - 1), QChar(0xE9));
    }

    void noMaximumLength() {
        const std::string long_(40000, 'x');
        Field()->Write(long_);
        QCOMPARE(Field()->Read().size(), long_.size());
        Field()->setFocus();
        QTest::keyClick(Field(), Qt::Key_End);
        QTest::keyClicks(Field(), "y");
        QCOMPARE(Field()->Read().size(), long_.size() + 1);
    }

    // Whenever the field becomes the focused control other than by a left
    // click, its whole text is selected.
    void selectionOnEntry() {
        Field()->Write("123");
        KeyButton* clearEntry = Key("CE");
        KeyButton* one = Key("1");

        clearEntry->setFocus();
        QTest::keyClick(clearEntry, Qt::Key_Tab);
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("123"));

        Field()->setSelection(1, 1);
        one->setFocus();
        QTest::keyClick(one, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Field()->selectedText(), QStringLiteral("123"));

        Field()->setSelection(1, 1);
        one->setFocus();
        QTest::keyClick(one, Qt::Key_Left);
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("123"));

        // A left click places the caret where it falls.
        one->setFocus();
        ClickAt(Field(), QPoint(2, Field()->height() / 2));
        QVERIFY(Field()->hasFocus());
        QVERIFY(!Field()->hasSelectedText());
        QCOMPARE(Field()->cursorPosition(), 0);

        // A right click selects all, then opens the field's own menu.
        one->setFocus();
        ClickAt(Field(), QPoint(2, Field()->height() / 2), Qt::RightButton);
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("123"));
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu != nullptr);
        menu->close();
    }

    void selectionHiddenWithoutFocus() {
        Field()->Write("888");
        Key("5")->setFocus();
        Field()->setFocus(Qt::TabFocusReason);
        QVERIFY(ShowsASelection(Field()));
        Key("5")->setFocus();
        QVERIFY(!ShowsASelection(Field()));
        // Kept, only not shown.
        QCOMPARE(Field()->selectedText(), QStringLiteral("888"));
        Field()->setFocus(Qt::TabFocusReason);
        QVERIFY(ShowsASelection(Field()));
    }

    void theReactivatedWindowGetsItsSelectionBack() {
        UserSelection();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, kWaitMs));
        QVERIFY(!ShowsASelection(Field()));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kWaitMs));
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("23"));
        QVERIFY(ShowsASelection(Field()));
    }

    // However the focus leaves the field, the selection stays, drawn as no
    // selection at all: no highlight, and no caret beside it.
    void selectionDoesNotShowWithoutFocus_data() {
        QTest::addColumn<int>("key");  // Qt::Key_unknown: a program's request
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
        QTest::newRow("a program's request") << int(Qt::Key_unknown);
    }

    void selectionDoesNotShowWithoutFocus() {
        QFETCH(int, key);
        UserSelection();
        if (key == Qt::Key_unknown) Key("5")->setFocus();
        else QTest::keyClick(Field(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("23"));
        const QImage saved = Field()->grab().toImage();
        Field()->deselect();
        QCOMPARE(Field()->grab().toImage(), saved);
    }

    // The field's editing menu takes the focus only for a while: once it is
    // closed, the selection is the user's, shown.
    void theClosedMenuGivesBackTheSelection() {
        UserSelection();
        QTest::keyClick(Field(), Qt::Key_F10, Qt::ShiftModifier);
        WAIT_UNTIL(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        WAIT_UNTIL(QApplication::activePopupWidget() == nullptr);
        WAIT_UNTIL(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("23"));
        QVERIFY(ShowsASelection(Field()));
    }

    // The window left with the focus in the field but coming back with it on
    // a key: the field's next focus is a new entry, not a return.
    void backOnAKeyTheFieldIsANewEntry() {
        UserSelection();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, kWaitMs));
        Key("1")->setFocus();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kWaitMs));
        WAIT_UNTIL_EQUAL(QApplication::focusWidget(), static_cast<QWidget*>(Key("1")));
        QTest::keyClick(Key("1"), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(Field()->hasFocus());
        QCOMPARE(Field()->selectedText(), QStringLiteral("12345"));
    }
};

CALC_UI_TEST_MAIN(TestDisplay)
#include "test_display.moc"
