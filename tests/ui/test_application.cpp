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
#include "ErrorText.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "WrappedTextView.h"

namespace {

struct FicheQuiEchoue : QWidget {
    FicheQuiEchoue() { throw std::runtime_error("construction impossible"); }
};

QString Lignes(const WrappedTextView& vue) {
    QString tout;
    for (qsizetype k = 0; k < vue.NombreDeLignes(); ++k) tout += vue.Ligne(k);
    return tout;
}

}  // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        Observateur::Instance().pendantLaBoite = nullptr;
        QCOMPARE(TextesDesBoites(), QStringList());
    }

    void titreDepuisLeFichier_data() {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("titre");
        QTest::newRow("several dots, capitals") << "CALC.V2.EXE" << "Calc";
        QTest::newRow("lower case kept") << "calculatrice.exe" << "calculatrice";
        QTest::newRow("folder removed") << "/usr/local/bin/calculatrice" << "calculatrice";
        QTest::newRow("dot in a folder") << "/opt/v2.2/MaCALC" << "Macalc";
        QTest::newRow("first letter kept as is") << "mACHINE.bin" << "machine";
        QTest::newRow("accented") << "ÉCRAN.X" << "Écran";
        QTest::newRow("one letter") << "Z" << "Z";
        QTest::newRow("starts with a dot") << "/tmp/.cache" << "";
    }

    void titreDepuisLeFichier() {
        QFETCH(QString, chemin);
        QFETCH(QString, titre);
        QCOMPARE(TitreDepuisFichier(chemin), titre);
    }

    void titreDeCetteApplication() {
        // This test runs as "test_application".
        QCOMPARE(Application->Title(), QStringLiteral("test_application"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    void pointFinal_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("texte");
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

    void pointFinal() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, texte);
        QCOMPARE(QByteArray::fromStdString(TexteAvecPoint(message.toStdString())), texte);
    }

    void boucleEtCodeDeSortie() {
        delete Form1;
        bool vueActive = false;
        const int code = Application->Run([&] {
            Application->Initialize();
            Application->CreateForm(Form1);
            QTimer::singleShot(0, Form1, [&] {
                vueActive = Form1->isVisible() && QTest::qWaitForWindowActive(Form1, kAttenteMs) &&
                            QApplication::focusWidget() == Form1->EditChiffres;
                Form1->close();
            });
        });
        QCOMPARE(code, 0);
        QVERIFY(vueActive);
        QCOMPARE(Form1, nullptr);  // the window and its controls are gone
    }

    void echecAuDemarrage_data() {
        QTest::addColumn<bool>("dansLaFiche");
        QTest::newRow("while building the window") << true;
        QTest::newRow("before it") << false;
    }

    void echecAuDemarrage() {
        QFETCH(bool, dansLaFiche);
        FicheQuiEchoue* fiche = nullptr;
        const int code = Application->Run([&] {
            if (dansLaFiche) Application->CreateForm(fiche);
            throw std::runtime_error("construction impossible");
        });
        QCOMPARE(code, 1);
        QCOMPARE(fiche, nullptr);
        const QList<BoiteVue> boites = Observateur::Instance().Prendre();
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites[0].titre, QStringLiteral("Erreur d'application"));
        QCOMPARE(boites[0].texte, QStringLiteral("construction impossible"));
        QCOMPARE(boites[0].icone, QMessageBox::Critical);
    }

    void laBoiteDesactiveLesFenetresVisibles() {
        QVERIFY(NouvelleFiche());
        QWidget autre;
        autre.show();
        QWidget cachee;
        QWidget inerte;
        inerte.setEnabled(false);
        inerte.show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1, kAttenteMs));
        Touche("5")->setFocus();

        QList<bool> activees;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            activees = {Form1->isEnabled(), autre.isEnabled(), cachee.isEnabled(), inerte.isEnabled(),
                        boite.isEnabled()};
        };
        QCOMPARE(Application->MessageBox(QStringLiteral("texte"), QStringLiteral("titre"),
                                         QMessageBox::Warning),
                 int(QMessageBox::Ok));
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("texte")});
        QCOMPARE(activees, (QList<bool>{false, false, true, false, true}));
        QVERIFY(Form1->isEnabled());
        QVERIFY(autre.isEnabled());
        QVERIFY(!inerte.isEnabled());
        ATTENDRE_EGAL(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Touche("5"));
    }

    // The box is tied to the window that was active, so that a compositor
    // that places windows itself keeps it with that window and above it.
    void laBoiteAppartientALaFenetreActive_data() {
        QTest::addColumn<bool>("laFiche");
        QTest::newRow("the calculator active") << true;
        QTest::newRow("another window of the program active") << false;
    }

    void laBoiteAppartientALaFenetreActive() {
        QFETCH(bool, laFiche);
        QVERIFY(NouvelleFiche());
        QWidget autre;
        autre.show();
        QWidget* const active = laFiche ? static_cast<QWidget*>(Form1) : &autre;
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active, kAttenteMs));

        QWindow* parent = nullptr;
        bool modale = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            parent = boite.windowHandle() != nullptr ? boite.windowHandle()->transientParent() : nullptr;
            modale = boite.windowHandle() != nullptr && boite.windowHandle()->modality() == Qt::ApplicationModal;
        };
        Application->MessageBox(QStringLiteral("texte"), QStringLiteral("titre"), QMessageBox::Information);
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("texte")});
        QVERIFY(parent != nullptr);
        QCOMPARE(parent, active->windowHandle());
        QVERIFY(modale);
        ATTENDRE_EGAL(QApplication::activeWindow(), active);
    }

    void laBoiteRendLaSelectionDeLAffichage() {
        QVERIFY(NouvelleFiche());
        Form1->EditChiffres->Write("12345");
        Form1->EditChiffres->setFocus();
        Form1->EditChiffres->setSelection(1, 2);
        Application->MessageBox(QStringLiteral("x"), QStringLiteral("y"), QMessageBox::NoIcon);
        QCOMPARE(TextesDesBoites().size(), 1);
        ATTENDRE_EGAL(QApplication::focusWidget(), Form1->EditChiffres);
        QCOMPARE(Form1->EditChiffres->selectedText(), QStringLiteral("23"));
    }

    void texteLongTenantALEcran_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("defile");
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

    void texteLongTenantALEcran() {
        QFETCH(QString, texte);
        QFETCH(bool, defile);
        bool vu = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            vu = true;
            const QRect ecran = boite.screen()->availableGeometry();
            QVERIFY2(ecran.contains(boite.frameGeometry()), "the box does not fit on the screen");
            const WrappedTextView& vue = *boite.Vue();
            QCOMPARE(Lignes(vue), texte);  // every character shown, none twice
            const QFontMetricsF fm(vue.font());
            for (qsizetype k = 0; k < vue.NombreDeLignes(); k += 1 + vue.NombreDeLignes() / 50)
                QVERIFY(fm.horizontalAdvance(vue.Ligne(k)) <= vue.viewport()->width());
            if (texte.size() > 200) QVERIFY(vue.NombreDeLignes() > 1);
            // Words are not cut where a space allows a break.
            if (texte.startsWith(QStringLiteral("mot")))
                for (qsizetype k = 1; k < vue.NombreDeLignes(); ++k) QVERIFY(vue.Ligne(k - 1).endsWith(u' '));
            QCOMPARE(vue.verticalScrollBar()->maximum() > 0, defile);
            QTest::keyClick(&boite, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), texte);
        };
        Application->MessageBox(texte, QStringLiteral("titre"), QMessageBox::Critical);
        QVERIFY(vu);
        QCOMPARE(Observateur::Instance().Prendre().size(), 1);
    }

    void separateurSuitLaLocale() {
        QVERIFY(NouvelleFiche());
        const QByteArray avant = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_US.UTF-8");
        QEvent changement(QEvent::LocaleChange);
        QCoreApplication::sendEvent(Application, &changement);
        QCOMPARE(SeparateurDecimal, '.');
        Touches("[1][,]");
        QCOMPARE(TextesDesBoites(),
                 QStringList{QStringLiteral("'1,' n'est pas une valeur en virgule flottante correcte.")});

        qputenv("LC_ALL", "de_DE.UTF-8");
        QCoreApplication::sendEvent(Application, &changement);
        QCOMPARE(SeparateurDecimal, ',');
        Touches("[Clear][1][,][5][+][2][=]");
        QCOMPARE(Affichage(), QStringLiteral("3,5"));
        qputenv("LC_ALL", avant);
        QCoreApplication::sendEvent(Application, &changement);
    }
};

CALC_UI_TEST_MAIN(TestApplication)
#include "test_application.moc"
