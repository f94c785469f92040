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

constexpr qsizetype kMegaOctet = qsizetype{1} << 20;

QString Citation(const QString& texte) {
    return QStringLiteral("'") + texte +
           QStringLiteral("' n'est pas une valeur en virgule flottante correcte.");
}

// Where two long texts part, for a failure message that can be read.
QByteArray Ecart(const QString& vu, const QString& attendu) {
    qsizetype i = 0;
    while (i < vu.size() && i < attendu.size() && vu[i] == attendu[i]) ++i;
    return QStringLiteral("%1 characters where %2 were expected; they part at character %3: \"%4\" for \"%5\"")
        .arg(vu.size())
        .arg(attendu.size())
        .arg(i)
        .arg(Lisible(vu.mid(i, 20)), Lisible(attendu.mid(i, 20)))
        .toUtf8();
}

// Replaces the whole display with the text, as a user selecting all of it
// and pasting would.
void CollerSurTout(const QString& texte) {
    Form1->EditChiffres->setFocus();
    Appuyer(Qt::Key_A, Qt::ControlModifier);
    Coller(texte);
}

std::string Lu() { return Form1->EditChiffres->Read(); }

QString Repeter(const QString& motif, qsizetype longueur) {
    QString texte;
    texte.reserve(longueur);
    while (texte.size() < longueur) texte += motif;
    texte.truncate(longueur);
    return texte;
}

// What one failing key showed, and what the window looked like meanwhile.
struct Boite {
    QString texte;
    QString titre;
    bool fenetreDesactivee = false;
};

QList<Boite> Boites(const QList<BoiteVue>& vues, const QList<bool>& desactivee) {
    QList<Boite> boites;
    for (qsizetype i = 0; i < vues.size(); ++i)
        boites.append({vues[i].texte, vues[i].titre, desactivee.value(i, false)});
    return boites;
}

bool UneBoiteOuverte() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible()) return true;
    return false;
}

}  // namespace

class TestTextesHostiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TaireLesAvertissementsDeLaPlateforme(); }

    void init() {
        etape_.emplace(chien_, std::string(QTest::currentTestFunction()) + " / " +
                                   (QTest::currentDataTag() != nullptr ? QTest::currentDataTag() : ""));
        QVERIFY(NouvelleFiche());
        desactivee_.clear();
        Observateur::Instance().pendantLaBoite = [this](MessageDialog&) {
            desactivee_.append(!Form1->isEnabled());
        };
    }

    void cleanup() {
        etape_.reset();
        Observateur::Instance().pendantLaBoite = nullptr;
        FermerLesMenus();
        QCOMPARE(TextesDesBoites(), QStringList());
        QVERIFY(!UneBoiteOuverte());
        QVERIFY(Form1->isEnabled());
        QCOMPARE(InvariantsNonTenus(), QString());
    }

    // A megabyte pasted, then an operator key.
    void unMegaOctetColle_data() {
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("cite");  // the text as the engine reads it
        QTest::addColumn<bool>("nombre");
        const QString melange = Repeter(QStringLiteral("12 345,6E7 abc; é€œ-+"), kMegaOctet);
        QTest::newRow("Windows-1252 text") << melange << melange << false;
        // Characters outside the code page are read as '?', the undefined
        // bytes as themselves.
        QTest::newRow("outside Windows-1252 and undefined")
            << Repeter(QStringLiteral("7中\u0081ж,\u009D"), kMegaOctet)
            << Repeter(QStringLiteral("7?\u0081?,\u009D"), kMegaOctet) << false;
        // Leading zeros add nothing to the digits read, so this one is 1,5.
        const QString nombre = QString(kMegaOctet - 3, u'0') + QStringLiteral("1,5");
        QTest::newRow("a number a megabyte long") << nombre << nombre << true;
    }

    void unMegaOctetColle() {
        QFETCH(QString, colle);
        QFETCH(QString, cite);
        QFETCH(bool, nombre);
        QCOMPARE(colle.size(), kMegaOctet);
        Touches("[5][+]");
        CollerSurTout(colle);
        const std::string affiche = VersOctets(cite);
        QVERIFY(Lu() == affiche);

        // Held is not enough: every character must be on one of the box's
        // lines, and the box on the screen.
        QString lignes;
        bool surLEcran = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            desactivee_.append(!Form1->isEnabled());
            const WrappedTextView& vue = *boite.Vue();
            for (qsizetype k = 0; k < vue.NombreDeLignes(); ++k) lignes += vue.Ligne(k);
            surLEcran = boite.screen()->availableGeometry().contains(boite.frameGeometry());
        };
        Cliquer(Touche("x"));
        const QList<Boite> boites = Boites(Observateur::Instance().Prendre(), desactivee_);
        if (nombre) {
            QCOMPARE(boites.size(), 0);
            QCOMPARE(Moteur.Nombre1, 1.5);
            QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("x"));
            QCOMPARE(Affichage(), QString());
            Touches("[2][=]");
            QCOMPARE(Affichage(), QStringLiteral("3"));
            return;
        }
        QCOMPARE(boites.size(), 1);
        QVERIFY2(boites[0].texte == Citation(cite), Ecart(boites[0].texte, Citation(cite)).constData());
        QCOMPARE(boites[0].titre, Application->Title());
        QVERIFY(boites[0].fenetreDesactivee);
        QVERIFY2(lignes == Citation(cite), Ecart(lignes, Citation(cite)).constData());
        QVERIFY(surLEcran);
        // Nothing changed: the megabyte is still there byte for byte, the
        // pending operation too.
        QVERIFY(Lu() == affiche);
        QCOMPARE(Moteur.Nombre1, 5.0);
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("+"));
        QCOMPARE(Moteur.ResultatAffiche, 0);
        QCOMPARE(QApplication::focusWidget(), Touche("x"));
        Touches("[CE][1][+][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("2"));
    }

    // A hundred thousand digits pasted, then [=] and a digit key.
    void centMilleChiffres_data() {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("attendu");  // the display after [=][7]
        QTest::addColumn<double>("nombre2");
        QTest::addColumn<int>("resultatAffiche");
        QTest::addColumn<bool>("echec");  // [7] fails to read the digits

        const QString chiffres = Repeter(QStringLiteral("1234567890"), 100000);
        // Beyond the extended range: the digit key cannot read the display,
        // which stays as it is, and so does the mode.
        QTest::newRow("too large to read") << "" << chiffres << chiffres << 0.0 << 1 << true;
        // Every digit read grows the accumulated mantissa, so a long
        // fraction overflows it as surely as a long integer.
        const QString fraction = QStringLiteral("0,") + chiffres.left(99998);
        QTest::newRow("a long fraction") << "" << fraction << fraction << 0.0 << 1 << true;
        QTest::newRow("leading zeros")
            << "" << QString(99997, u'0') + QStringLiteral("123") << "7" << 123.0 << 0 << false;
        QTest::newRow("so small it reads as zero")
            << "[5]" << QStringLiteral("0,") + QString(99995, u'0') + QStringLiteral("123") << "7" << 0.0 << 0
            << false;
        // Typed digits are no operand until a key reads them: [=] works on
        // the 2 of the [2] key, and [7] then reads the result.
        QTest::newRow("an operation pending") << "[2][x]" << chiffres << "7" << 4.0 << 0 << false;
    }

    void centMilleChiffres() {
        QFETCH(QString, avant);
        QFETCH(QString, colle);
        QFETCH(QString, attendu);
        QFETCH(double, nombre2);
        QFETCH(int, resultatAffiche);
        QFETCH(bool, echec);
        Touches(avant);
        CollerSurTout(colle);
        QVERIFY(Lu() == VersOctets(colle));
        Touches("[=][7]");
        const QList<Boite> boites = Boites(Observateur::Instance().Prendre(), desactivee_);
        QCOMPARE(boites.size(), echec ? 1 : 0);
        if (echec)
            QVERIFY2(boites[0].texte == Citation(colle), Ecart(boites[0].texte, Citation(colle)).constData());
        QVERIFY2(Lu() == VersOctets(attendu), Ecart(Affichage(), attendu).constData());
        QCOMPARE(Moteur.Nombre2, nombre2);
        QCOMPARE(Moteur.ResultatAffiche, resultatAffiche);
        if (echec) {
            // Every further digit fails the same way, until CE.
            Touches("[7]");
            QCOMPARE(TextesDesBoites().size(), 1);
            Touches("[CE][7]");
            QCOMPARE(Affichage(), QStringLiteral("7"));
        }
        Touches("[+][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("8"));
    }

    // Pasted texts that hold no number; each row names what the engine reads.
    void caracteresColles_data() {
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("lu");  // the display as the engine reads it, shown back as Unicode
        QTest::newRow("NUL inside") << QStringLiteral("1") + QChar(0) + QStringLiteral("2")
                                    << QStringLiteral("1") + QChar(0) + QStringLiteral("2");
        QTest::newRow("NUL alone") << QString(QChar(0)) << QString(QChar(0));
        QTest::newRow("C0 controls and DEL") << "\x01\x08\x1B\x7F"
                                             << "\x01\x08\x1B\x7F";
        QTest::newRow("line breaks") << "1\n2\r3"
                                     << "1\n2\r3";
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

    void caracteresColles() {
        QFETCH(QString, colle);
        QFETCH(QString, lu);
        Touches("[9][+]");
        CollerSurTout(colle);
        QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(VersOctets(lu)));

        // A digit key appends, then fails to read; an operator key fails to
        // read: each with the display quoted byte for byte.
        Touches("[5]");
        QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(VersOctets(lu + "5")));
        Touches("[x]");
        QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(VersOctets(lu + "5")));
        const QStringList textes = TextesDesBoites();
        QCOMPARE(textes.size(), 2);
        QCOMPARE(textes, (QStringList{Citation(lu + "5"), Citation(lu + "5")}));
        QCOMPARE(Moteur.Nombre1, 9.0);
        QCOMPARE(Moteur.Nombre2, 9.0);
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("+"));
        Touches("[CE][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("10"));
    }

    // Typed one key at a time. The field may refuse what no keyboard
    // prints, but then the whole character and nothing else; what it takes,
    // the engine reads.
    void caracteresTapes_data() {
        QTest::addColumn<QString>("caractere");
        QTest::addColumn<QString>("lu");       // as the engine reads it, if the field takes it
        QTest::addColumn<bool>("imprimable");  // the field must take it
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

    void caracteresTapes() {
        QFETCH(QString, caractere);
        QFETCH(QString, lu);
        QFETCH(bool, imprimable);
        Form1->EditChiffres->setFocus();
        TaperCaracteres(QStringLiteral("1") + caractere + QStringLiteral("2"));
        const std::string pris = VersOctets(QStringLiteral("1") + lu + QStringLiteral("2"));
        const bool refuse = Lu() == "12";
        if (imprimable || !refuse) QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(pris));

        Touches("[+]");
        if (refuse) {
            QCOMPARE(TextesDesBoites(), QStringList());
            QCOMPARE(Moteur.Nombre1, 12.0);
        } else {
            if (caractere == QLatin1String("\t"))
                QEXPECT_FAIL("tab", "the box's text view holds a tab as a blank", Continue);
            QCOMPARE(TextesDesBoites(),
                     QStringList{Citation(QStringLiteral("1") + lu + QStringLiteral("2"))});
            QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(pris));
            QCOMPARE(QString::fromStdString(Moteur.Operateur), QString());
        }
    }

    // The display check looks at the whole text after each key: only the
    // exact texts become "Text error".
    void lettresTapees_data() {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QStringList>("affichages");  // after each key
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

    void lettresTapees() {
        QFETCH(QString, tape);
        QFETCH(QStringList, affichages);
        Touches("[4][x]");
        Form1->EditChiffres->setFocus();
        QStringList vus;
        for (const QString& c : Caracteres(tape)) {
            TaperCaracteres(c);
            vus.append(Affichage());
        }
        QCOMPARE(vus, affichages);
        QCOMPARE(QByteArray::fromStdString(Lu()), QByteArray::fromStdString(VersOctets(affichages.last())));
        // The check changes nothing but the display, and what it leaves
        // fails to read like any other text.
        QCOMPARE(Moteur.Nombre1, 4.0);
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("x"));
        Touches("[+]");
        QCOMPARE(TextesDesBoites(), QStringList{Citation(affichages.last())});
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("x"));
        Touches("[CE][2][=]");
        QCOMPARE(Affichage(), QStringLiteral("8"));
    }

    void laVerificationPorteSurToutLeTexte() {
        // Completed in the middle.
        Form1->EditChiffres->setFocus();
        TaperCaracteres("A.Z");
        Appuyer(Qt::Key_Left);
        TaperCaracteres(".");
        QCOMPARE(Affichage(), QStringLiteral("Text error"));
        // Pasted whole.
        CollerSurTout("a..z");
        QCOMPARE(Affichage(), QStringLiteral("Text error"));
        CollerSurTout("xA..Z");
        QCOMPARE(Affichage(), QStringLiteral("xA..Z"));
        // Completed by deleting.
        Appuyer(Qt::Key_Home);
        Appuyer(Qt::Key_Delete);
        QCOMPARE(Affichage(), QStringLiteral("Text error"));
    }

private:
    static std::string VersOctets(const QString& lu);

    ChienDeGarde chien_{std::chrono::seconds(60)};
    std::optional<EtapeSurveillee> etape_;
    QList<bool> desactivee_;
};

// The rows write the expected display in Unicode; this is the part of the
// Windows-1252 table they use. The five bytes the code page leaves
// undefined stand for the C1 controls of the same value.
std::string TestTextesHostiles::VersOctets(const QString& lu) {
    std::string octets;
    octets.reserve(static_cast<std::size_t>(lu.size()));
    for (const QChar c : lu) {
        const char16_t u = c.unicode();
        const bool indefini = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
        if (u < 0x80 || (u >= 0xA0 && u < 0x100) || indefini)
            octets += static_cast<char>(u);
        else if (u == 0x20AC)
            octets += '\x80';
        else if (u == 0x0153)
            octets += '\x9C';
        else
            qFatal("U+%04X: not in the rows' table", unsigned(u));
    }
    return octets;
}

CALC_UI_TEST_MAIN(TestTextesHostiles)
#include "test_hostile_texts.moc"
