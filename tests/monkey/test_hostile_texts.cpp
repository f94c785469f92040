// Texts no one types on purpose, entered through the real window: a
// megabyte pasted, a hundred thousand digits, control characters, NUL,
// characters Windows-1252 lacks or leaves undefined, the display check's
// two texts typed one key at a time. Each failing key opens exactly one box
// that quotes the display whole, the display keeps every byte the engine
// read, and the next keys work.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>

#include "Watchdog.h"
#include "DisplayEdit.h"
#include "EngineState.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UserInput.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "WrappedTextView.h"
#include "fpu.h"

namespace {

constexpr qsizetype kMegabyte = qsizetype{1} << 20;

QString ConversionErrorText(const QString& text) {
    return QStringLiteral("'") + text +
           QStringLiteral("' n'est pas une valeur en virgule flottante correcte.");
}

// Where two long texts part, for a failure message that can be read.
QByteArray Difference(const QString& seen, const QString& expected) {
    qsizetype i = 0;
    while (i < seen.size() && i < expected.size() && seen[i] == expected[i]) ++i;
    return QStringLiteral("%1 characters where %2 were expected; they part at character %3: \"%4\" for \"%5\"")
        .arg(seen.size())
        .arg(expected.size())
        .arg(i)
        .arg(Readable(seen.mid(i, 20)), Readable(expected.mid(i, 20)))
        .toUtf8();
}

// Replaces the whole display with the text, as a user selecting all of it
// and pasting would.
void PasteEverywhere(const QString& text) {
    Form1->EditChiffres->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    Paste(text);
}

std::string DisplayBytes() { return Form1->EditChiffres->Read(); }

QString Repeat(const QString& pattern, qsizetype length) {
    QString text;
    text.reserve(length);
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

// What one failing key showed, and what the window looked like meanwhile.
struct Box {
    QString text;
    QString title;
    bool windowDisabled = false;
};

QList<Box> Boxes(const QList<SeenBox>& views, const QList<bool>& disabled) {
    QList<Box> boxes;
    for (qsizetype i = 0; i < views.size(); ++i)
        boxes.append({views[i].text, views[i].title, disabled.value(i, false)});
    return boxes;
}

bool OneBoxOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible()) return true;
    return false;
}

}  // namespace

class TestHostileTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SilencePlatformWarnings(); }

    void init() {
        step_.emplace(watchdog_, std::string(QTest::currentTestFunction()) + " / " +
                                   (QTest::currentDataTag() != nullptr ? QTest::currentDataTag() : ""));
        QVERIFY(NewForm());
        disabled_.clear();
        Observer::Instance().whileBoxOpen = [this](MessageDialog&) {
            disabled_.append(!Form1->isEnabled());
        };
    }

    void cleanup() {
        step_.reset();
        Observer::Instance().whileBoxOpen = nullptr;
        CloseMenus();
        QCOMPARE(BoxTexts(), QStringList());
        QVERIFY(!OneBoxOpen());
        QVERIFY(Form1->isEnabled());
        QCOMPARE(BrokenInvariants(), QString());
    }

    // A megabyte pasted, then an operator key.
    void oneMegabytePasted_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("quoted");  // the text as the engine reads it
        QTest::addColumn<bool>("number");
        const QString mixed = Repeat(QStringLiteral("12 345,6E7 abc; é€œ-+"), kMegabyte);
        QTest::newRow("Windows-1252 text") << mixed << mixed << false;
        // Characters outside the code page are read as '?', the undefined
        // bytes as themselves.
        QTest::newRow("outside Windows-1252 and undefined")
            << Repeat(QStringLiteral("7中\u0081ж,\u009D"), kMegabyte)
            << Repeat(QStringLiteral("7?\u0081?,\u009D"), kMegabyte) << false;
        // Leading zeros add nothing to the digits read, so this one is 1,5.
        const QString number = QString(kMegabyte - 3, u'0') + QStringLiteral("1,5");
        QTest::newRow("a number a megabyte long") << number << number << true;
    }

    void oneMegabytePasted() {
        QFETCH(QString, pasted);
        QFETCH(QString, quoted);
        QFETCH(bool, number);
        QCOMPARE(pasted.size(), kMegabyte);
        PressKeys("[5][+]");
        PasteEverywhere(pasted);
        const std::string shown = ToBytes(quoted);
        QVERIFY(DisplayBytes() == shown);

        // Held is not enough: every character must be on one of the box's
        // lines, and the box on the screen.
        QString lines;
        bool onScreen = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            disabled_.append(!Form1->isEnabled());
            const WrappedTextView& view = *box.View();
            for (qsizetype k = 0; k < view.LineCount(); ++k) lines += view.Line(k);
            onScreen = box.screen()->availableGeometry().contains(box.frameGeometry());
        };
        Click(Key("x"));
        const QList<Box> boxes = Boxes(Observer::Instance().Take(), disabled_);
        if (number) {
            QCOMPARE(boxes.size(), 0);
            QCOMPARE(Form1->Engine().Nombre1, 1.5);
            QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("x"));
            QCOMPARE(ShownText(), QString());
            PressKeys("[2][=]");
            QCOMPARE(ShownText(), QStringLiteral("3"));
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text == ConversionErrorText(quoted), Difference(boxes[0].text, ConversionErrorText(quoted)).constData());
        QCOMPARE(boxes[0].title, Application->Title());
        QVERIFY(boxes[0].windowDisabled);
        QVERIFY2(lines == ConversionErrorText(quoted), Difference(lines, ConversionErrorText(quoted)).constData());
        QVERIFY(onScreen);
        // Nothing changed: the megabyte is still there byte for byte, the
        // pending operation too.
        QVERIFY(DisplayBytes() == shown);
        QCOMPARE(Form1->Engine().Nombre1, 5.0);
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("+"));
        QCOMPARE(Form1->Engine().ResultatAffiche, 0);
        QCOMPARE(QApplication::focusWidget(), Key("x"));
        PressKeys("[CE][1][+][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("2"));
    }

    // A hundred thousand digits pasted, then [=] and a digit key.
    void hundredThousandDigits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");  // the display after [=][7]
        QTest::addColumn<double>("nombre2");
        QTest::addColumn<int>("resultatAffiche");
        QTest::addColumn<bool>("fails");  // [7] fails to read the digits

        const QString digitChars = Repeat(QStringLiteral("1234567890"), 100000);
        // Beyond the extended range: the digit key cannot read the display,
        // which stays as it is, and so does the mode.
        QTest::newRow("too large to read") << "" << digitChars << digitChars << 0.0 << 1 << true;
        // Every digit read grows the accumulated mantissa, so a long
        // fraction overflows it as surely as a long integer.
        const QString fraction = QStringLiteral("0,") + digitChars.left(99998);
        QTest::newRow("a long fraction") << "" << fraction << fraction << 0.0 << 1 << true;
        QTest::newRow("leading zeros")
            << "" << QString(99997, u'0') + QStringLiteral("123") << "7" << 123.0 << 0 << false;
        QTest::newRow("so small it reads as zero")
            << "[5]" << QStringLiteral("0,") + QString(99995, u'0') + QStringLiteral("123") << "7" << 0.0 << 0
            << false;
        // Typed digits are no operand until a key reads them: [=] works on
        // the 2 of the [2] key, and [7] then reads the result.
        QTest::newRow("an operation pending") << "[2][x]" << digitChars << "7" << 4.0 << 0 << false;
    }

    void hundredThousandDigits() {
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(double, nombre2);
        QFETCH(int, resultatAffiche);
        QFETCH(bool, fails);
        PressKeys(before);
        PasteEverywhere(pasted);
        QVERIFY(DisplayBytes() == ToBytes(pasted));
        PressKeys("[=][7]");
        const QList<Box> boxes = Boxes(Observer::Instance().Take(), disabled_);
        QCOMPARE(boxes.size(), fails ? 1 : 0);
        if (fails)
            QVERIFY2(boxes[0].text == ConversionErrorText(pasted), Difference(boxes[0].text, ConversionErrorText(pasted)).constData());
        QVERIFY2(DisplayBytes() == ToBytes(expected), Difference(ShownText(), expected).constData());
        QCOMPARE(Form1->Engine().Nombre2, nombre2);
        QCOMPARE(Form1->Engine().ResultatAffiche, resultatAffiche);
        if (fails) {
            // Every further digit fails the same way, until CE.
            PressKeys("[7]");
            QCOMPARE(BoxTexts().size(), 1);
            PressKeys("[CE][7]");
            QCOMPARE(ShownText(), QStringLiteral("7"));
        }
        PressKeys("[+][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("8"));
    }

    // Pasted texts that hold no number; each row names what the engine reads.
    void pastedCharacters_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("readBack");  // the display as the engine reads it, shown back as Unicode
        QTest::newRow("NUL inside") << QStringLiteral("1") + QChar(0) + QStringLiteral("2")
                                    << QStringLiteral("1") + QChar(0) + QStringLiteral("2");
        QTest::newRow("NUL alone") << QString(QChar(0)) << QString(QChar(0));
        QTest::newRow("C0 controls and DEL") << "\x01\x08\x1B\x7F"
                                             << "\x01\x08\x1B\x7F";
        // Line breaks end a paste (test_display); these two do not.
        QTest::newRow("vertical tab and form feed") << "1\v2\f3"
                                                    << "1\v2\f3";
        QTest::newRow("the five undefined bytes") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                                  << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("a C1 control Windows-1252 has no place for") << QStringLiteral("\u0085") << "?";
        QTest::newRow("letters of other scripts") << QStringLiteral("中ж\u0100") << "???";
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"1\U0001F6002") << "1?2";
        QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << "?";
        QTest::newRow("all mixed") << QStringLiteral("1") + QChar(0) + QStringLiteral(",\u00815中\u009D")
                                   << QStringLiteral("1") + QChar(0) + QStringLiteral(",\u00815?\u009D");
        QTest::newRow("a tab") << "1\t2"
                               << "1\t2";
    }

    void pastedCharacters() {
        QFETCH(QString, pasted);
        QFETCH(QString, readBack);
        PressKeys("[9][+]");
        PasteEverywhere(pasted);
        QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(ToBytes(readBack)));

        // A digit key appends, then fails to read; an operator key fails to
        // read: each with the display quoted byte for byte.
        PressKeys("[5]");
        QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(ToBytes(readBack + "5")));
        PressKeys("[x]");
        QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(ToBytes(readBack + "5")));
        const QStringList texts = BoxTexts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts, (QStringList{ConversionErrorText(readBack + "5"), ConversionErrorText(readBack + "5")}));
        QCOMPARE(Form1->Engine().Nombre1, 9.0);
        QCOMPARE(Form1->Engine().Nombre2, 9.0);
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("+"));
        PressKeys("[CE][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("10"));
    }

    // Typed one key at a time. The field may refuse what no keyboard
    // prints, but then the whole character and nothing else; what it takes,
    // the engine reads.
    void typedCharacters_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("readBack");       // as the engine reads it, if the field takes it
        QTest::addColumn<bool>("printable");  // the field must take it
        QTest::newRow("NUL") << QString(QChar(0)) << QString(QChar(0)) << false;
        QTest::newRow("SOH") << "\x01"
                             << "\x01" << false;
        QTest::newRow("ESC") << "\x1B"
                             << "\x1B" << false;
        QTest::newRow("tab") << "\t"
                             << "\t" << false;
        QTest::newRow("line feed") << "\n"
                                   << "\n"
                                   << false;
        for (const char16_t c : {u'\u0081', u'\u008D', u'\u008F', u'\u0090', u'\u009D'})
            QTest::addRow("undefined U+%04X", unsigned(c)) << QString(QChar(c)) << QString(QChar(c)) << false;
        QTest::newRow("e acute") << "é"
                                 << "é" << true;
        QTest::newRow("euro") << "€"
                              << "€" << true;
        QTest::newRow("CJK") << "中"
                             << "?" << true;
        QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F600") << "?" << true;
    }

    void typedCharacters() {
        QFETCH(QString, character);
        QFETCH(QString, readBack);
        QFETCH(bool, printable);
        Form1->EditChiffres->setFocus();
        TypeCharacters(QStringLiteral("1") + character + QStringLiteral("2"));
        const std::string taken = ToBytes(QStringLiteral("1") + readBack + QStringLiteral("2"));
        const bool refused = DisplayBytes() == "12";
        if (printable || !refused) QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(taken));

        PressKeys("[+]");
        if (refused) {
            QCOMPARE(BoxTexts(), QStringList());
            QCOMPARE(Form1->Engine().Nombre1, 12.0);
        } else {
            if (character == QLatin1String("\t"))
                QEXPECT_FAIL("tab", "the box's text view holds a tab as a blank", Continue);
            QCOMPARE(BoxTexts(),
                     QStringList{ConversionErrorText(QStringLiteral("1") + readBack + QStringLiteral("2"))});
            QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(taken));
            QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QString());
        }
    }

    // The display check looks at the whole text after each key: only the
    // exact texts become "Text error".
    void typedLetters_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QStringList>("displays");  // after each key
        QTest::newRow("A..Z") << "A..Z" << QStringList{"A", "A.", "A..", "Text error"};
        QTest::newRow("a..z") << "a..z" << QStringList{"a", "a.", "a..", "Text error"};
        QTest::newRow("A..z") << "A..z" << QStringList{"A", "A.", "A..", "A..z"};
        QTest::newRow("a..Z") << "a..Z" << QStringList{"a", "a.", "a..", "a..Z"};
        QTest::newRow("blank first") << " A..Z" << QStringList{" ", " A", " A.", " A..", " A..Z"};
        QTest::newRow("three dots") << "A...Z" << QStringList{"A", "A.", "A..", "A...", "A...Z"};
        QTest::newRow("accented") << "À..Z" << QStringList{"À", "À.", "À..", "À..Z"};
        QTest::newRow("typing on after the match")
            << "a..z." << QStringList{"a", "a.", "a..", "Text error", "Text error."};
        QTest::newRow("twice") << "A..ZA..Z"
                               << QStringList{
                                      "A",           "A.",           "A..",           "Text error",
                                      "Text errorA", "Text errorA.", "Text errorA..", "Text errorA..Z"};
    }

    void typedLetters() {
        QFETCH(QString, tape);
        QFETCH(QStringList, displays);
        PressKeys("[4][x]");
        Form1->EditChiffres->setFocus();
        QStringList sightings;
        for (const QString& c : Characters(tape)) {
            TypeCharacters(c);
            sightings.append(ShownText());
        }
        QCOMPARE(sightings, displays);
        QCOMPARE(QByteArray::fromStdString(DisplayBytes()), QByteArray::fromStdString(ToBytes(displays.last())));
        // The check changes nothing but the display, and what it leaves
        // fails to read like any other text.
        QCOMPARE(Form1->Engine().Nombre1, 4.0);
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("x"));
        PressKeys("[+]");
        QCOMPARE(BoxTexts(), QStringList{ConversionErrorText(displays.last())});
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("x"));
        PressKeys("[CE][2][=]");
        QCOMPARE(ShownText(), QStringLiteral("8"));
    }

    void theCheckCoversTheWholeText() {
        // Completed in the middle.
        Form1->EditChiffres->setFocus();
        TypeCharacters("A.Z");
        Press(Qt::Key_Left);
        TypeCharacters(".");
        QCOMPARE(ShownText(), QStringLiteral("Text error"));
        // Pasted whole.
        PasteEverywhere("a..z");
        QCOMPARE(ShownText(), QStringLiteral("Text error"));
        PasteEverywhere("xA..Z");
        QCOMPARE(ShownText(), QStringLiteral("xA..Z"));
        // Completed by deleting.
        Press(Qt::Key_Home);
        Press(Qt::Key_Delete);
        QCOMPARE(ShownText(), QStringLiteral("Text error"));
    }

private:
    static std::string ToBytes(const QString& readBack);

    Watchdog watchdog_{std::chrono::seconds(60)};
    std::optional<WatchedStep> step_;
    QList<bool> disabled_;
};

// The rows write the expected display in Unicode; this is the part of the
// Windows-1252 table they use. The five bytes the code page leaves
// undefined stand for the C1 controls of the same value.
std::string TestHostileTexts::ToBytes(const QString& readBack) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(readBack.size()));
    for (const QChar c : readBack) {
        const char16_t u = c.unicode();
        const bool undefined = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
        if (u < 0x80 || (u >= 0xA0 && u < 0x100) || undefined)
            bytes += static_cast<char>(u);
        else if (u == 0x20AC)
            bytes += '\x80';
        else if (u == 0x0153)
            bytes += '\x9C';
        else
            qFatal("U+%04X: not in the rows' table", unsigned(u));
    }
    return bytes;
}

CALC_UI_TEST_MAIN(TestHostileTexts)
#include "test_hostile_texts.moc"
