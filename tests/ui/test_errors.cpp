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

const QString kNonNombreVide = QStringLiteral("'' n'est pas une valeur en virgule flottante correcte.");

void Taper(const QString& texte) {
    Form1->EditChiffres->setFocus();
    Form1->EditChiffres->selectAll();
    QTest::keyClicks(Form1->EditChiffres, texte);
}

// A state the program never sets: rounding down, an overflow flag pending.
void DeranagerLEnvironnement() {
    std::fesetround(FE_DOWNWARD);
    std::feraiseexcept(FE_OVERFLOW);
}

}  // namespace

class TestErreurs : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NouvelleFiche()); }
    void cleanup() {
        calc::RetablirEnvironnementFlottant();
        Observateur::Instance().pendantLaBoite = nullptr;
        QCOMPARE(TextesDesBoites(), QStringList());
    }

    // Every key that can fail reaches the error box through its binding.
    void chaqueToucheQuiEchoue_data() {
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("texte");
        for (const char* k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ","})
            QTest::newRow(k) << QStringLiteral("[=][%1]").arg(QLatin1String(k)) << kNonNombreVide;
        for (const char* k : {"+", "-", "x", "/"})
            QTest::newRow(k) << QStringLiteral("[%1]").arg(QLatin1String(k)) << kNonNombreVide;
        QTest::newRow("=") << "[5][/][0][0][=]" << QStringLiteral("Division par zéro en virgule flottante.");
    }

    void chaqueToucheQuiEchoue() {
        QFETCH(QString, touches);
        QFETCH(QString, texte);
        Touches(touches);
        const QList<BoiteVue> boites = Observateur::Instance().Prendre();
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites[0].classe, QStringLiteral("MessageDialog"));
        QCOMPARE(boites[0].texte, texte);
        QCOMPARE(boites[0].titre, Application->Title());
        QCOMPARE(boites[0].icone, QMessageBox::Critical);
        QCOMPARE(boites[0].boutons.size(), 1);
        QCOMPARE(QString(boites[0].boutons[0]).remove(u'&'), QStringLiteral("OK"));
    }

    void leTitreEstCeluiDeLApplication() {
        // This test runs as "TESTS.Erreurs.ui".
        Touches("[+]");
        const QList<BoiteVue> boites = Observateur::Instance().Prendre();
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites[0].titre, QStringLiteral("Tests"));
    }

    void operateurSurAffichageVide() {
        Touches("[9][x][CE][+]");
        QCOMPARE(TextesDesBoites(), QStringList{kNonNombreVide});
        QCOMPARE(Affichage(), QString());
        QCOMPARE(Moteur.Nombre1, 9.0);
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("x"));
        Touches("[4][=]");
        QCOMPARE(Affichage(), QStringLiteral("36"));
    }

    void divisionParZeroPuisCalculPropre() {
        Touches("[5][/][0][0]");
        bool remisAvantLaBoite = false;
        QString affichageDansLaBoite;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) {
            remisAvantLaBoite = calc::EnvironnementFlottantParDefaut();
            affichageDansLaBoite = Affichage();
        };
        DeranagerLEnvironnement();
        QVERIFY(!calc::EnvironnementFlottantParDefaut());
        Touches("[=]");
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("Division par zéro en virgule flottante.")});
        QVERIFY(remisAvantLaBoite);
        QCOMPARE(affichageDansLaBoite, QStringLiteral("00"));
        QCOMPARE(Affichage(), QStringLiteral("00"));
        QCOMPARE(Moteur.Nombre1, 5.0);
        Touches("[Clear][1][+][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("2"));
        QVERIFY(calc::EnvironnementFlottantParDefaut());
    }

    void uneErreurDeConversionLaisseLEnvironnement() {
        int arrondiDansLaBoite = -1;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) { arrondiDansLaBoite = std::fegetround(); };
        std::fesetround(FE_DOWNWARD);
        Touches("[+]");
        QCOMPARE(TextesDesBoites(), QStringList{kNonNombreVide});
        QCOMPARE(arrondiDansLaBoite, FE_DOWNWARD);
    }

    void zeroSurZero() {
        Touches("[0][/][0][0][=]");
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("Opération en virgule flottante incorrecte.")});
        QCOMPARE(Affichage(), QStringLiteral("00"));
    }

    void produitQuiDeborde() {
        QString affichageDansLaBoite;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) { affichageDansLaBoite = Affichage(); };
        Taper(QStringLiteral("1E300"));
        Touches("[x]");
        Taper(QStringLiteral("1E30"));
        Touches("[0][=]");
        QCOMPARE(TextesDesBoites(), QStringList{QStringLiteral("Débordement en virgule flottante.")});
        QCOMPARE(affichageDansLaBoite, QStringLiteral("1E600"));
        QCOMPARE(Moteur.Nombre1, 1e300);
        QCOMPARE(Moteur.ResultatAffiche, 1);
    }

    void produitSousLeMinimumSansBoite() {
        Taper(QStringLiteral("1E-300"));
        Touches("[x]");
        Taper(QStringLiteral("1E-30"));
        Touches("[0][=]");
        QCOMPARE(TextesDesBoites(), QStringList());
        QCOMPARE(Affichage(), QStringLiteral("1E-600"));
        QCOMPARE(Moteur.Nombre1, 0.0);
    }

    void deuxTouchesDeuxBoitesDansLOrdre() {
        Touches("[,][,][,]");
        const QList<BoiteVue> boites = Observateur::Instance().Prendre();
        QCOMPARE(boites.size(), 2);
        QCOMPARE(boites[0].texte, QStringLiteral("',,' n'est pas une valeur en virgule flottante correcte."));
        QCOMPARE(boites[1].texte, QStringLiteral("',,,' n'est pas une valeur en virgule flottante correcte."));
        // The second opened only once the first was closed.
        QCOMPARE(boites[0].boitesOuvertes, 1);
        QCOMPARE(boites[1].boitesOuvertes, 1);
    }

    void laFenetreNePrendAucunClicPendantLaBoite() {
        bool desactivee = false;
        QString apresClics;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) {
            desactivee = !Form1->isEnabled();
            QTest::mouseClick(Touche("7"), Qt::LeftButton);  // straight to the widget
            Cliquer(Touche("8"));                              // through the window
            QTest::keyClick(Form1->EditChiffres, Qt::Key_9);
            apresClics = Affichage();
        };
        Touches("[-]");
        QCOMPARE(TextesDesBoites(), QStringList{kNonNombreVide});
        QVERIFY(desactivee);
        QCOMPARE(apresClics, QString());
        // Active and in charge again, the clicked key still focused.
        QVERIFY(Form1->isEnabled());
        ATTENDRE_EGAL(QApplication::activeWindow(), Form1);
        QCOMPARE(QApplication::focusWidget(), Touche("-"));
        Touches("[7]");
        QCOMPARE(Affichage(), QStringLiteral("7"));
    }

    void laToucheEnEchecEstRelachee() {
        KeyButton* plus = Touche("+");
        Cliquer(plus);
        QCOMPARE(TextesDesBoites().size(), 1);
        QVERIFY(!plus->isDown());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // From the keyboard as well.
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Space);
        QCOMPARE(TextesDesBoites().size(), 1);
        QVERIFY(!plus->isDown());
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(TextesDesBoites().size(), 1);
        // The next click works.
        Touches("[3][+][4][=]");
        QCOMPARE(Affichage(), QStringLiteral("7"));
        QCOMPARE(TextesDesBoites(), QStringList());
    }

    void lAffichageFinitLaCaptureEtLesMenus() {
        QWidget* captureDansLaBoite = Form1;
        QWidget* menuDansLaBoite = Form1;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) {
            captureDansLaBoite = QWidget::mouseGrabber();
            menuDansLaBoite = QApplication::activePopupWidget();
        };
        Touche("1")->grabMouse();
        QCOMPARE(QWidget::mouseGrabber(), Touche("1"));
        Form1->PopupMenu1->popup(Form1->mapToGlobal(QPoint(10, 10)));
        ATTENDRE_QUE(Form1->PopupMenu1->isVisible());
        Application->ReportError(calc::ConversionError("x"));
        QCOMPARE(TextesDesBoites(),
                 QStringList{QStringLiteral("'x' n'est pas une valeur en virgule flottante correcte.")});
        QCOMPARE(captureDansLaBoite, nullptr);
        QCOMPARE(menuDansLaBoite, nullptr);
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void toutLAffichageEstCite() {
        const QString long_(40000, u'x');
        QGuiApplication::clipboard()->setText(long_);
        Form1->EditChiffres->setFocus();
        QTest::keyClick(Form1->EditChiffres, Qt::Key_V, Qt::ControlModifier);
        Touches("[+]");
        QCOMPARE(TextesDesBoites(),
                 QStringList{QStringLiteral("'") + long_ + QStringLiteral("' n'est pas une valeur en virgule flottante correcte.")});
    }

    // Errors that are not the calculator's own are shown all the same.
    void erreursDAutresSortes() {
        DeranagerLEnvironnement();
        Garder([] { throw std::runtime_error("panne"); });
        QVERIFY(!calc::EnvironnementFlottantParDefaut());  // not a floating-point fault
        Garder([] { throw 42; });
        Garder([] { throw calc::EOverflow(); });
        QVERIFY(calc::EnvironnementFlottantParDefaut());
        QCOMPARE(TextesDesBoites(), (QStringList{QStringLiteral("panne."), QStringLiteral("Erreur inconnue."),
                                                 QStringLiteral("Débordement en virgule flottante.")}));
    }
};

CALC_UI_TEST_MAIN(TestErreurs)
#include "test_errors.moc"
