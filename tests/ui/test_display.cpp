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

DisplayEdit* Champ() { return Form1->EditChiffres; }

// Whether the field, as drawn, shows selected text: any pixel in one of the
// window's highlight colours.
bool MontreUneSelection(QWidget* w) {
    const QPalette p = w->window()->palette();
    const QColor actif = p.color(QPalette::Active, QPalette::Highlight);
    const QColor inactif = p.color(QPalette::Inactive, QPalette::Highlight);
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c == actif || c == inactif) return true;
    return false;
}

// Types a text as a keyboard would, one character per key, whatever the
// character (QTest::keyClicks takes Latin-1 only).
void Taper(QWidget* w, const QString& texte) {
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const qsizetype n = texte[i].isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, texte.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// "12345" in the focused field, "23" of it selected by the user.
void SelectionDeLUtilisateur() {
    Champ()->Write("12345");
    Champ()->setFocus();
    Champ()->setSelection(1, 2);
}

}  // namespace

class TestAffichage : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NouvelleFiche()); }
    void cleanup() { QCOMPARE(TextesDesBoites(), QStringList()); }

    // Each row: what was done, and how many times the change handler ran.
    void changementsParLeMoteur_data() {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<int>("changements");
        QTest::addColumn<QString>("apres");
        QTest::newRow("CE on an empty display: equal write") << "" << "[CE]" << 0 << "";
        QTest::newRow("CE on a full display") << "" << "[1][2][CE]" << 3 << "";
        QTest::newRow("digit after = empties then writes") << "" << "[1][+][2][=][5]" << 6 << "5";
        QTest::newRow("= showing what is shown already") << "" << "[0][+][0][=][=]" << 3 << "0";
    }

    void changementsParLeMoteur() {
        QFETCH(QString, touches);
        QFETCH(int, changements);
        QFETCH(QString, apres);
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Touches(touches);
        QCOMPARE(spy.count(), changements);
        QCOMPARE(Affichage(), apres);
    }

    void ecritureEgaleNeFaitRien() {
        Champ()->Write("12");
        Champ()->setCursorPosition(1);
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Champ()->Write("12");
        QCOMPARE(spy.count(), 0);
        // Not even the caret moved: the field was not touched.
        QCOMPARE(Champ()->cursorPosition(), 1);
        Champ()->Write("");
        Champ()->Write("");
        Champ()->Write("7");
        QCOMPARE(spy.count(), 2);
    }

    void leGestionnaireTourneDansLEcriture() {
        // The check replaces "A..Z" before Write returns, which runs it again.
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Champ()->Write("A..Z");
        QCOMPARE(Champ()->Read(), std::string("Text error"));
        QCOMPARE(spy.count(), 2);
        Champ()->Write("a..z");
        QCOMPARE(spy.count(), 4);  // "a..z", then "Text error" again
        QCOMPARE(Affichage(), QStringLiteral("Text error"));
    }

    void editionsParLUtilisateur() {
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Champ()->setFocus();
        QTest::keyClicks(Champ(), "12");
        QCOMPARE(spy.count(), 2);
        QTest::keyClick(Champ(), Qt::Key_Backspace);
        QCOMPARE(spy.count(), 3);
        QTest::keyClick(Champ(), Qt::Key_Z, Qt::ControlModifier);  // undo
        QCOMPARE(spy.count(), 4);
        QCOMPARE(Affichage(), QStringLiteral("12"));
        QGuiApplication::clipboard()->setText(QStringLiteral("345"));
        QTest::keyClick(Champ(), Qt::Key_End);
        QTest::keyClick(Champ(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spy.count(), 5);
        QTest::keyClick(Champ(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Champ(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(spy.count(), 6);
        QCOMPARE(Affichage(), QString());
        // Typing over a selection is one edit.
        Champ()->Write("99");
        Champ()->selectAll();
        QTest::keyClicks(Champ(), "5");
        QCOMPARE(spy.count(), 8);
        QCOMPARE(Affichage(), QStringLiteral("5"));
        // The engine reads what was typed: [+] then [2][=] adds it.
        Touches("[+][2][=]");
        QCOMPARE(Affichage(), QStringLiteral("7"));
    }

    void frontiereWindows1252_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QByteArray>("lu");
        QTest::newRow("ascii") << "1,5" << QByteArray("1,5");
        QTest::newRow("e acute") << "é" << QByteArray("\xE9");
        QTest::newRow("euro") << "€" << QByteArray("\x80");
        QTest::newRow("oe ligature") << "œ" << QByteArray("\x9C");
        QTest::newRow("outside the code page") << "中1" << QByteArray("?1");
        QTest::newRow("outside the BMP") << "\U0001F600" << QByteArray("?");
    }

    void frontiereWindows1252() {
        QFETCH(QString, tape);
        QFETCH(QByteArray, lu);
        Champ()->setFocus();
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Taper(Champ(), tape);
        QCOMPARE(spy.count(), tape.toUcs4().size());
        QCOMPARE(QByteArray::fromStdString(Champ()->Read()), lu);
        // The field shows what the engine reads, "?" included.
        QCOMPARE(Champ()->text(), DepuisWindows1252(lu.toStdString()));
    }

    // A character Windows-1252 lacks shows as the "?" the engine reads, in
    // the same edit: one change, whose handler already sees the "?".
    void horsWindows1252AfficheCommeLeMoteurLeLit_data() {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<int>("curseur");
        QTest::newRow("cyrillic typed alone") << "" << "ж" << "?" << 1;
        QTest::newRow("mixed, after digits") << "12" << "aж😀b€" << "12a??b€" << 7;
        QTest::newRow("lone surrogate") << "1" << QString(QChar(0xD800)) << "1?" << 2;
        QTest::newRow("question mark kept") << "" << "?é" << "?é" << 2;
    }

    void horsWindows1252AfficheCommeLeMoteurLeLit() {
        QFETCH(QString, avant);
        QFETCH(QString, colle);
        QFETCH(QString, apres);
        QFETCH(int, curseur);
        Champ()->Write(VersWindows1252(avant));
        Champ()->setFocus();
        QTest::keyClick(Champ(), Qt::Key_End);
        QStringList vusParLeGestionnaire;
        const QMetaObject::Connection espion = connect(
            Champ(), &QLineEdit::textChanged, Champ(),
            [&] { vusParLeGestionnaire << DepuisWindows1252(Champ()->Read()); });
        QGuiApplication::clipboard()->setText(colle);
        QTest::keyClick(Champ(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(vusParLeGestionnaire, QStringList{apres});
        QCOMPARE(Champ()->text(), apres);
        QCOMPARE(Champ()->cursorPosition(), curseur);
        disconnect(espion);
    }

    void horsWindows1252TapeUneFois() {
        Champ()->setFocus();
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        Taper(Champ(), QStringLiteral("7ж"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("7?"));
        QCOMPARE(Champ()->text(), QStringLiteral("7?"));
        // An error box quotes what the display shows.
        Touches("[+]");
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("'7?' n'est pas une valeur en virgule flottante correcte.")});
    }

    // A one-line field: Up and Down move the caret as Left and Right do, and
    // select with Shift.
    void hautEtBasDeplacentLeCurseur() {
        Champ()->Write("12345");
        Champ()->setFocus();
        QTest::keyClick(Champ(), Qt::Key_End);
        QSignalSpy spy(Champ(), &QLineEdit::textChanged);
        QTest::keyClick(Champ(), Qt::Key_Up);
        QCOMPARE(Champ()->cursorPosition(), 4);
        QTest::keyClick(Champ(), Qt::Key_Up);
        QTest::keyClick(Champ(), Qt::Key_Down);
        QCOMPARE(Champ()->cursorPosition(), 4);
        QVERIFY(!Champ()->hasSelectedText());
        QTest::keyClick(Champ(), Qt::Key_Home);
        QTest::keyClick(Champ(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Champ(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(Champ()->selectedText(), QStringLiteral("12"));
        QTest::keyClick(Champ(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(Champ()->selectedText(), QStringLiteral("1"));
        QTest::keyClick(Champ(), Qt::Key_Up, Qt::KeypadModifier);
        QCOMPARE(Champ()->cursorPosition(), 0);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(QApplication::focusWidget(), Champ());
    }

    // Up does what Left does, and Down what Right does, whatever the
    // modifiers and whether text is selected; a plain move goes one character
    // from the caret, as QLineEdit documents Left and Right (with text
    // selected, the platform's keyboard scheme may make Left itself differ).
    void hautEtBasCommeGaucheEtDroite_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modificateurs");
        QTest::addColumn<bool>("selection");
        const std::pair<const char*, Qt::KeyboardModifiers> touches[] = {
            {"alone", Qt::NoModifier},
            {"Shift", Qt::ShiftModifier},
            {"Ctrl", Qt::ControlModifier},
            {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier},
            {"keypad", Qt::KeypadModifier},
            {"Alt", Qt::AltModifier},
        };
        for (const bool selection : {false, true})
            for (const auto& [nom, modificateurs] : touches)
                QTest::addRow("%s%s", nom, selection ? ", text selected" : "") << modificateurs << selection;
    }

    void hautEtBasCommeGaucheEtDroite() {
        QFETCH(Qt::KeyboardModifiers, modificateurs);
        QFETCH(bool, selection);
        Champ()->Write("12 34 56");
        Champ()->setFocus();
        const auto apres = [&](Qt::Key touche) {
            Champ()->setCursorPosition(4);
            if (selection) Champ()->setSelection(2, 2);
            QTest::keyClick(Champ(), touche, modificateurs);
            return std::make_pair(Champ()->cursorPosition(), Champ()->selectedText());
        };
        if (selection && (modificateurs & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QCOMPARE(apres(Qt::Key_Up), std::make_pair(3, QString()));
            QCOMPARE(apres(Qt::Key_Down), std::make_pair(5, QString()));
            return;
        }
        QCOMPARE(apres(Qt::Key_Up), apres(Qt::Key_Left));
        QCOMPARE(apres(Qt::Key_Down), apres(Qt::Key_Right));
    }

    void chaqueOctetFaitLAllerRetour() {
        std::string tous;
        for (int octet = 1; octet < 256; ++octet) tous += static_cast<char>(octet);
        Champ()->Write(tous);
        QCOMPARE(QByteArray::fromStdString(Champ()->Read()), QByteArray::fromStdString(tous));
        QCOMPARE(Champ()->text().at(0x80 - 1), QChar(0x20AC));
        QCOMPARE(Champ()->text().at(0xE9 - 1), QChar(0xE9));
    }

    void pasDeLongueurMaximale() {
        const std::string long_(40000, 'x');
        Champ()->Write(long_);
        QCOMPARE(Champ()->Read().size(), long_.size());
        Champ()->setFocus();
        QTest::keyClick(Champ(), Qt::Key_End);
        QTest::keyClicks(Champ(), "y");
        QCOMPARE(Champ()->Read().size(), long_.size() + 1);
    }

    // Whenever the field becomes the focused control other than by a left
    // click, its whole text is selected.
    void selectionALEntree() {
        Champ()->Write("123");
        KeyButton* ce = Touche("CE");
        KeyButton* un = Touche("1");

        ce->setFocus();
        QTest::keyClick(ce, Qt::Key_Tab);
        QVERIFY(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("123"));

        Champ()->setSelection(1, 1);
        un->setFocus();
        QTest::keyClick(un, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Champ()->selectedText(), QStringLiteral("123"));

        Champ()->setSelection(1, 1);
        un->setFocus();
        QTest::keyClick(un, Qt::Key_Left);
        QVERIFY(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("123"));

        // A left click places the caret where it falls.
        un->setFocus();
        CliquerEn(Champ(), QPoint(2, Champ()->height() / 2));
        QVERIFY(Champ()->hasFocus());
        QVERIFY(!Champ()->hasSelectedText());
        QCOMPARE(Champ()->cursorPosition(), 0);

        // A right click selects all, then opens the field's own menu.
        un->setFocus();
        CliquerEn(Champ(), QPoint(2, Champ()->height() / 2), Qt::RightButton);
        QVERIFY(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("123"));
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu != nullptr);
        menu->close();
    }

    void selectionCacheeSansFocus() {
        Champ()->Write("888");
        Touche("5")->setFocus();
        Champ()->setFocus(Qt::TabFocusReason);
        QVERIFY(MontreUneSelection(Champ()));
        Touche("5")->setFocus();
        QVERIFY(!MontreUneSelection(Champ()));
        // Kept, only not shown.
        QCOMPARE(Champ()->selectedText(), QStringLiteral("888"));
        Champ()->setFocus(Qt::TabFocusReason);
        QVERIFY(MontreUneSelection(Champ()));
    }

    void laFenetreReactiveeRetrouveLaSelection() {
        SelectionDeLUtilisateur();
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre, kAttenteMs));
        QVERIFY(!MontreUneSelection(Champ()));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kAttenteMs));
        QVERIFY(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("23"));
        QVERIFY(MontreUneSelection(Champ()));
    }

    // However the focus leaves the field, the selection stays, drawn as no
    // selection at all: no highlight, and no caret beside it.
    void sansFocusLaSelectionNeParaitPas_data() {
        QTest::addColumn<int>("touche");  // Qt::Key_unknown: a program's request
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
        QTest::newRow("a program's request") << int(Qt::Key_unknown);
    }

    void sansFocusLaSelectionNeParaitPas() {
        QFETCH(int, touche);
        SelectionDeLUtilisateur();
        if (touche == Qt::Key_unknown) Touche("5")->setFocus();
        else QTest::keyClick(Champ(), Qt::Key(touche), touche == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(!Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("23"));
        const QImage gardee = Champ()->grab().toImage();
        Champ()->deselect();
        QCOMPARE(Champ()->grab().toImage(), gardee);
    }

    // The field's editing menu takes the focus only for a while: once it is
    // closed, the selection is the user's, shown.
    void leMenuFermeRendLaSelection() {
        SelectionDeLUtilisateur();
        QTest::keyClick(Champ(), Qt::Key_F10, Qt::ShiftModifier);
        ATTENDRE_QUE(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        ATTENDRE_QUE(QApplication::activePopupWidget() == nullptr);
        ATTENDRE_QUE(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("23"));
        QVERIFY(MontreUneSelection(Champ()));
    }

    // The window left with the focus in the field but coming back with it on
    // a key: the field's next focus is a new entry, not a return.
    void revenuSurUneToucheLeChampEstUneNouvelleEntree() {
        SelectionDeLUtilisateur();
        QWidget autre;
        autre.show();
        autre.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&autre, kAttenteMs));
        Touche("1")->setFocus();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kAttenteMs));
        ATTENDRE_EGAL(QApplication::focusWidget(), static_cast<QWidget*>(Touche("1")));
        QTest::keyClick(Touche("1"), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(Champ()->hasFocus());
        QCOMPARE(Champ()->selectedText(), QStringLiteral("12345"));
    }
};

CALC_UI_TEST_MAIN(TestAffichage)
#include "test_display.moc"
