// What the accessibility layer tells a screen reader, seen from Qt's side of
// the bridge: the main window a frame named by its caption, each box an
// alert named by its caption whose message is static text with the Text
// interface and whose OK button has the focus; the Text interface's pieces
// (characters, words, sentences, paragraphs, wrapped lines) on short and
// megabyte-long messages. tests/accessibility checks the same through AT-SPI.
#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "WrappedTextView.h"

namespace {

// One answer of the Text interface: the piece and the range it covers, end excluded. Offsets count
// UTF-16 units, as QString does, so a character outside the basic plane takes two.
struct Chunk {
    QString text;
    int start;
    int end;
    bool operator==(const Chunk&) const = default;
};

// Gives null both when the view has no accessible interface and when that interface offers no
// text. The object belongs to Qt's accessibility cache, so callers must not delete it.
QAccessibleTextInterface* TextOf(WrappedTextView* view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    return iface != nullptr ? iface->textInterface() : nullptr;
}

enum class Direction { Before, A, After };

// Turns the direction, which the table carries as data, into one of the three calls of the
// interface, so that one test body serves all rows.
Chunk Read(QAccessibleTextInterface* t, Direction direction, int offset, QAccessible::TextBoundaryType type) {
    // -9 is no offset an answer could hold, so a call that leaves start or end unwritten fails the
    // comparison instead of matching by chance.
    Chunk m{{}, -9, -9};
    switch (direction) {
        case Direction::Before: m.text = t->textBeforeOffset(offset, type, &m.start, &m.end); break;
        case Direction::A: m.text = t->textAtOffset(offset, type, &m.start, &m.end); break;
        case Direction::After: m.text = t->textAfterOffset(offset, type, &m.start, &m.end); break;
    }
    return m;
}

}  // namespace

// Lets QTest store a Chunk in a table column and QFETCH read it back. It specializes a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Chunk)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NewForm()); }
    // Runs after a failed test too. The hook captures locals of the test function by reference, so
    // it must be dropped before another test opens a box; reading the box texts empties the record
    // for the next test.
    void cleanup() {
        Observer::Instance().whileBoxOpen = nullptr;
        BoxTexts();
    }

    void theWindowIsAFrame() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Form1);
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Calculatrice V2.2"));
        // Its controls stay its children, named in French.
        QStringList names;
        for (int i = 0; i < window->childCount(); ++i) names << window->child(i)->text(QAccessible::Name);
        QVERIFY(names.contains(QStringLiteral("Affichage")));
        QVERIFY(names.contains(QStringLiteral("Sept")));
    }

    void theBoxesAreAlerts_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("error") << "[5][/][0][0][=]" << Application->Title()
                               << "Division par zéro en virgule flottante.";
        QTest::newRow("conversion") << "[+]" << Application->Title()
                                    << "'' n'est pas une valeur en virgule flottante correcte.";
        // Empty keys stand for the menu action, and an empty message for whatever text the box
        // shows, so this row checks that the accessible texts agree with the box rather than a
        // fixed wording.
        QTest::newRow("about") << "" << "À propos de..." << "";
    }

    // The checks run inside the hook, while the box is open. A failing QCOMPARE there returns from
    // the lambda only: the test is marked as failed, but the box is still closed and the test
    // function goes on.
    void theBoxesAreAlerts() {
        QFETCH(QString, keys);
        QFETCH(QString, title);
        QFETCH(QString, message);
        bool view = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            view = true;
            if (message.isEmpty()) message = box.Text();
            QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
            QCOMPARE(alert->role(), QAccessible::AlertMessage);
            QVERIFY(alert->state().modal);
            QCOMPARE(alert->text(QAccessible::Name), title);
            QAccessibleInterface* text = QAccessible::queryAccessibleInterface(box.View());
            QCOMPARE(text->role(), QAccessible::StaticText);
            QCOMPARE(text->parent()->object(), &box);
            // The link must hold both ways: the text names the box as its parent, and the box
            // finds the text among its children (-1 would mean it does not).
            QVERIFY(alert->indexOfChild(text) >= 0);
            QCOMPARE(text->text(QAccessible::Name), message);
            QVERIFY(text->state().readOnly);
            QAccessibleTextInterface* t = text->textInterface();
            QVERIFY(t != nullptr);
            QCOMPARE(t->characterCount(), message.size());
            QCOMPARE(t->text(0, t->characterCount()), message);
            QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(box.OkButton());
            QCOMPARE(ok->role(), QAccessible::Button);
            QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
            WAIT_UNTIL(ok->state().focused);  // once the box is active
        };
        if (keys.isEmpty()) Form1->proposde1->trigger();
        else PressKeys(keys);
        // Without this flag the test would pass if no box opened, since none of the checks in the
        // hook would have run.
        QVERIFY(view);
    }

    void textChunks_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("type");
        QTest::addColumn<Chunk>("expected");
        // Offsets: "Un" 0, "deux." 3, "Trois" 10, "quatre!" 16, the line
        // break 23, "Cinq" 24, the pair 29-30, "six." 32, the end 36.
        using B = QAccessible::TextBoundaryType;
        // Direction and boundary type travel as int to fit the column types; textChunks casts them
        // back.
        auto line = [](const char* name, Direction s, int o, B b, const char* text, int start, int end) {
            QTest::newRow(name) << int(s) << o << int(b) << Chunk{QString::fromUtf8(text), start, end};
        };
        line("char", Direction::A, 3, B::CharBoundary, "d", 3, 4);
        // Offset 30 is the second half of the pair that starts at 29; the answer must widen to the
        // whole pair, 29 to 31, and not split it.
        line("char, surrogate pair", Direction::A, 30, B::CharBoundary, "\U0001F600", 29, 31);
        line("char after a pair", Direction::After, 29, B::CharBoundary, " ", 31, 32);
        // A word takes the blanks that follow it: "deux." covers 3 to 8, the two spaces bring the
        // end to 10. The next row asks from inside those blanks and expects the same word.
        line("word with its blanks", Direction::A, 4, B::WordBoundary, "deux.  ", 3, 10);
        line("word, in its blanks", Direction::A, 9, B::WordBoundary, "deux.  ", 3, 10);
        line("word before", Direction::Before, 4, B::WordBoundary, "Un ", 0, 3);
        line("word after", Direction::After, 4, B::WordBoundary, "Trois ", 10, 16);
        // The line break counts as a blank after the word: "quatre!" ends at 23, the break makes
        // it 24.
        line("word across the line break", Direction::A, 17, B::WordBoundary, "quatre!\n", 16, 24);
        line("first word has nothing before", Direction::Before, 1, B::WordBoundary, "", 0, 0);
        line("sentence", Direction::A, 12, B::SentenceBoundary, "Trois quatre!\n", 10, 24);
        line("sentence before", Direction::Before, 12, B::SentenceBoundary, "Un deux.  ", 0, 10);
        line("last sentence", Direction::After, 12, B::SentenceBoundary, "Cinq \U0001F600 six.", 24, 36);
        line("paragraph", Direction::A, 5, B::ParagraphBoundary, "Un deux.  Trois quatre!\n", 0, 24);
        line("paragraph after", Direction::After, 5, B::ParagraphBoundary, "Cinq \U0001F600 six.", 24, 36);
        // Offset 30 lies in the last paragraph, 24 to 36, so nothing follows: the answer is an
        // empty range at the end of the text, not an error value.
        line("nothing after the end", Direction::After, 30, B::ParagraphBoundary, "", 36, 36);
        // The end offset, 36, is a valid question although no character stands there: the piece at
        // it is empty, while the piece before it is the last word.
        line("at the end", Direction::A, 36, B::WordBoundary, "", 36, 36);
        line("before the end", Direction::Before, 36, B::WordBoundary, "six.", 32, 36);
        line("whole", Direction::A, 5, B::NoBoundary, "Un deux.  Trois quatre!\nCinq \U0001F600 six.", 0, 36);
    }

    void textChunks() {
        QFETCH(int, direction);
        QFETCH(int, offset);
        QFETCH(int, type);
        QFETCH(Chunk, expected);
        WrappedTextView view(QString::fromUtf8("Un deux.  Trois quatre!\nCinq \U0001F600 six."));
        view.Fit(2000, 2000);
        QAccessibleTextInterface* t = TextOf(&view);
        QVERIFY(t != nullptr);
        const Chunk readBack = Read(t, static_cast<Direction>(direction), offset, static_cast<QAccessible::TextBoundaryType>(type));
        // Compared field by field, so that a failure prints the text or offset that differs.
        QCOMPARE(readBack.text, expected.text);
        QCOMPARE(readBack.start, expected.start);
        QCOMPARE(readBack.end, expected.end);
    }

    void viewWithoutLayout() {
        // Asked before any layout: one line, no crash.
        WrappedTextView view(QStringLiteral("a b"));
        int start = -1;
        int end = -1;
        QCOMPARE(TextOf(&view)->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QStringLiteral("a b"));
        QCOMPARE(start, 0);
        QCOMPARE(end, 3);
    }

    // Lines are the view's wrapped lines, on a megabyte too: each answer is
    // one line, found without walking the text.
    void linesAsDisplayed() {
        QString text;
        for (int i = 0; i < 60000; ++i) text += QStringLiteral("mot%1 ").arg(i % 100, 2, 10, QChar(u'0'));
        // The words come to 360000 characters, broken at spaces; the run of 1048576 letters after
        // them has no space, so its lines must be cut inside the word.
        text += QString(1 << 20, u'x');
        WrappedTextView view(text);
        view.Fit(300, 400);
        view.show();
        QAccessibleTextInterface* t = TextOf(&view);
        QCOMPARE(t->characterCount(), text.size());
        QVERIFY(view.LineCount() > 1000);
        // The first two lines, one in the middle and the last: both ends of the text, and a place
        // far from either.
        for (const qsizetype k : {qsizetype{0}, qsizetype{1}, view.LineCount() / 2, view.LineCount() - 1}) {
            qsizetype start = 0;
            qsizetype end = 0;
            view.LineBounds(k, start, end);
            // The first, a middle and the last character of a line must all lead to that same
            // line. The bound is exclusive, hence end - 1.
            for (const qsizetype o : {start, (start + end) / 2, end - 1}) {
                const Chunk m = Read(t, Direction::A, static_cast<int>(o), QAccessible::LineBoundary);
                QCOMPARE(m.start, int(start));
                QCOMPARE(m.end, int(end));
                QCOMPARE(m.text, view.Line(k));
            }
            if (k > 0) {
                // The line before must stop exactly where this one starts, leaving no gap and no
                // overlap. The first line has none before it and is left out.
                const Chunk before = Read(t, Direction::Before, static_cast<int>(start), QAccessible::LineBoundary);
                QCOMPARE(before.end, int(start));
            }
        }
        // The rectangle of a character and the character at a point agree.
        const QRect r = t->characterRect(5);
        QVERIFY(r.isValid());
        QCOMPARE(t->offsetAtPoint(r.center()), 5);
        // Scrolling to the middle shows the middle.
        const int middle = static_cast<int>(text.size() / 2);
        t->scrollToSubstring(middle, middle + 1);
        // characterRect answers in screen coordinates, so the point is brought back to the
        // viewport's own before the test. The middle, offset 704288, falls in the long run of
        // letters, far below the first screenful.
        QVERIFY(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(t->characterRect(middle).center())));
    }
};

CALC_UI_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
