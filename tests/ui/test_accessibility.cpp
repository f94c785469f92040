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

struct Morceau {
    QString texte;
    int debut;
    int fin;
    bool operator==(const Morceau&) const = default;
};

QAccessibleTextInterface* TexteDe(WrappedTextView* vue) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(vue);
    return iface != nullptr ? iface->textInterface() : nullptr;
}

enum class Sens { Avant, A, Apres };

Morceau Lire(QAccessibleTextInterface* t, Sens sens, int offset, QAccessible::TextBoundaryType type) {
    Morceau m{{}, -9, -9};
    switch (sens) {
        case Sens::Avant: m.texte = t->textBeforeOffset(offset, type, &m.debut, &m.fin); break;
        case Sens::A: m.texte = t->textAtOffset(offset, type, &m.debut, &m.fin); break;
        case Sens::Apres: m.texte = t->textAfterOffset(offset, type, &m.debut, &m.fin); break;
    }
    return m;
}

}  // namespace

Q_DECLARE_METATYPE(Morceau)

class TestAccessibilite : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NouvelleFiche()); }
    void cleanup() {
        Observateur::Instance().pendantLaBoite = nullptr;
        TextesDesBoites();
    }

    void laFenetreEstUnCadre() {
        QAccessibleInterface* fenetre = QAccessible::queryAccessibleInterface(Form1);
        QVERIFY(fenetre != nullptr);
        QCOMPARE(fenetre->role(), QAccessible::Window);
        QCOMPARE(fenetre->text(QAccessible::Name), QStringLiteral("Calculatrice V2.2"));
        // Its controls stay its children, named in French.
        QStringList noms;
        for (int i = 0; i < fenetre->childCount(); ++i) noms << fenetre->child(i)->text(QAccessible::Name);
        QVERIFY(noms.contains(QStringLiteral("Affichage")));
        QVERIFY(noms.contains(QStringLiteral("Sept")));
    }

    void lesBoitesSontDesAlertes_data() {
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("message");
        QTest::newRow("error") << "[5][/][0][0][=]" << Application->Title()
                               << "Division par zéro en virgule flottante.";
        QTest::newRow("conversion") << "[+]" << Application->Title()
                                    << "'' n'est pas une valeur en virgule flottante correcte.";
        QTest::newRow("about") << "" << "À propos de..." << "";
    }

    void lesBoitesSontDesAlertes() {
        QFETCH(QString, touches);
        QFETCH(QString, titre);
        QFETCH(QString, message);
        bool vue = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            vue = true;
            if (message.isEmpty()) message = boite.Texte();
            QAccessibleInterface* alerte = QAccessible::queryAccessibleInterface(&boite);
            QCOMPARE(alerte->role(), QAccessible::AlertMessage);
            QVERIFY(alerte->state().modal);
            QCOMPARE(alerte->text(QAccessible::Name), titre);
            QAccessibleInterface* texte = QAccessible::queryAccessibleInterface(boite.Vue());
            QCOMPARE(texte->role(), QAccessible::StaticText);
            QCOMPARE(texte->parent()->object(), &boite);
            QVERIFY(alerte->indexOfChild(texte) >= 0);
            QCOMPARE(texte->text(QAccessible::Name), message);
            QVERIFY(texte->state().readOnly);
            QAccessibleTextInterface* t = texte->textInterface();
            QVERIFY(t != nullptr);
            QCOMPARE(t->characterCount(), message.size());
            QCOMPARE(t->text(0, t->characterCount()), message);
            QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(boite.BoutonOK());
            QCOMPARE(ok->role(), QAccessible::Button);
            QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
            ATTENDRE_QUE(ok->state().focused);  // once the box is active
        };
        if (touches.isEmpty()) Form1->proposde1->trigger();
        else Touches(touches);
        QVERIFY(vue);
    }

    void morceauxDuTexte_data() {
        QTest::addColumn<int>("sens");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("type");
        QTest::addColumn<Morceau>("attendu");
        // Offsets: "Un" 0, "deux." 3, "Trois" 10, "quatre!" 16, the line
        // break 23, "Cinq" 24, the pair 29-30, "six." 32, the end 36.
        using B = QAccessible::TextBoundaryType;
        auto ligne = [](const char* nom, Sens s, int o, B b, const char* texte, int d, int f) {
            QTest::newRow(nom) << int(s) << o << int(b) << Morceau{QString::fromUtf8(texte), d, f};
        };
        ligne("char", Sens::A, 3, B::CharBoundary, "d", 3, 4);
        ligne("char, surrogate pair", Sens::A, 30, B::CharBoundary, "\U0001F600", 29, 31);
        ligne("char after a pair", Sens::Apres, 29, B::CharBoundary, " ", 31, 32);
        ligne("word with its blanks", Sens::A, 4, B::WordBoundary, "deux.  ", 3, 10);
        ligne("word, in its blanks", Sens::A, 9, B::WordBoundary, "deux.  ", 3, 10);
        ligne("word before", Sens::Avant, 4, B::WordBoundary, "Un ", 0, 3);
        ligne("word after", Sens::Apres, 4, B::WordBoundary, "Trois ", 10, 16);
        ligne("word across the line break", Sens::A, 17, B::WordBoundary, "quatre!\n", 16, 24);
        ligne("first word has nothing before", Sens::Avant, 1, B::WordBoundary, "", 0, 0);
        ligne("sentence", Sens::A, 12, B::SentenceBoundary, "Trois quatre!\n", 10, 24);
        ligne("sentence before", Sens::Avant, 12, B::SentenceBoundary, "Un deux.  ", 0, 10);
        ligne("last sentence", Sens::Apres, 12, B::SentenceBoundary, "Cinq \U0001F600 six.", 24, 36);
        ligne("paragraph", Sens::A, 5, B::ParagraphBoundary, "Un deux.  Trois quatre!\n", 0, 24);
        ligne("paragraph after", Sens::Apres, 5, B::ParagraphBoundary, "Cinq \U0001F600 six.", 24, 36);
        ligne("nothing after the end", Sens::Apres, 30, B::ParagraphBoundary, "", 36, 36);
        ligne("at the end", Sens::A, 36, B::WordBoundary, "", 36, 36);
        ligne("before the end", Sens::Avant, 36, B::WordBoundary, "six.", 32, 36);
        ligne("whole", Sens::A, 5, B::NoBoundary, "Un deux.  Trois quatre!\nCinq \U0001F600 six.", 0, 36);
    }

    void morceauxDuTexte() {
        QFETCH(int, sens);
        QFETCH(int, offset);
        QFETCH(int, type);
        QFETCH(Morceau, attendu);
        WrappedTextView vue(QString::fromUtf8("Un deux.  Trois quatre!\nCinq \U0001F600 six."));
        vue.Ajuster(2000, 2000);
        QAccessibleTextInterface* t = TexteDe(&vue);
        QVERIFY(t != nullptr);
        const Morceau lu = Lire(t, static_cast<Sens>(sens), offset, static_cast<QAccessible::TextBoundaryType>(type));
        QCOMPARE(lu.texte, attendu.texte);
        QCOMPARE(lu.debut, attendu.debut);
        QCOMPARE(lu.fin, attendu.fin);
    }

    void vueSansMiseEnPage() {
        // Asked before any layout: one line, no crash.
        WrappedTextView vue(QStringLiteral("a b"));
        int d = -1;
        int f = -1;
        QCOMPARE(TexteDe(&vue)->textAtOffset(1, QAccessible::LineBoundary, &d, &f), QStringLiteral("a b"));
        QCOMPARE(d, 0);
        QCOMPARE(f, 3);
    }

    // Lines are the view's wrapped lines, on a megabyte too: each answer is
    // one line, found without walking the text.
    void lignesCommeAffichees() {
        QString texte;
        for (int i = 0; i < 60000; ++i) texte += QStringLiteral("mot%1 ").arg(i % 100, 2, 10, QChar(u'0'));
        texte += QString(1 << 20, u'x');
        WrappedTextView vue(texte);
        vue.Ajuster(300, 400);
        vue.show();
        QAccessibleTextInterface* t = TexteDe(&vue);
        QCOMPARE(t->characterCount(), texte.size());
        QVERIFY(vue.NombreDeLignes() > 1000);
        for (const qsizetype k : {qsizetype{0}, qsizetype{1}, vue.NombreDeLignes() / 2, vue.NombreDeLignes() - 1}) {
            qsizetype d = 0;
            qsizetype f = 0;
            vue.BornesDeLaLigne(k, d, f);
            for (const qsizetype o : {d, (d + f) / 2, f - 1}) {
                const Morceau m = Lire(t, Sens::A, static_cast<int>(o), QAccessible::LineBoundary);
                QCOMPARE(m.debut, int(d));
                QCOMPARE(m.fin, int(f));
                QCOMPARE(m.texte, vue.Ligne(k));
            }
            if (k > 0) {
                const Morceau avant = Lire(t, Sens::Avant, static_cast<int>(d), QAccessible::LineBoundary);
                QCOMPARE(avant.fin, int(d));
            }
        }
        // The rectangle of a character and the character at a point agree.
        const QRect r = t->characterRect(5);
        QVERIFY(r.isValid());
        QCOMPARE(t->offsetAtPoint(r.center()), 5);
        // Scrolling to the middle shows the middle.
        const int milieu = static_cast<int>(texte.size() / 2);
        t->scrollToSubstring(milieu, milieu + 1);
        QVERIFY(vue.viewport()->rect().contains(vue.viewport()->mapFromGlobal(t->characterRect(milieu).center())));
    }
};

CALC_UI_TEST_MAIN(TestAccessibilite)
#include "test_accessibility.moc"
