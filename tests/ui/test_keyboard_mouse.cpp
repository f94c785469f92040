// How the keyboard and the mouse reach the calculator: focus moves, keys
// clicked from the keyboard, the right-click menu and the about box.
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "AuthorUrl.h"
#include "DisplayEdit.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"

Q_DECLARE_METATYPE(Qt::Key)

namespace {

void Appuyer(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
    QTest::keyClick(Form1->windowHandle(), touche, modificateurs);
}

QString NomDuFocus() {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName() : QString();
}

// Counts clicks on every key of the window.
class CompteurDeClics {
public:
    CompteurDeClics() {
        for (KeyButton* t : Form1->findChildren<KeyButton*>())
            spies_.push_back(std::make_unique<QSignalSpy>(t, &QAbstractButton::clicked));
    }
    int Total() const {
        int n = 0;
        for (const auto& s : spies_) n += static_cast<int>(s->count());
        return n;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

void FermerLesMenus() {
    while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

const QStringList kOrdre = {"EditChiffres", "Button1",       "Button2",        "Button3",
                            "Button4",      "Button5",       "Button6",        "Button7",
                            "Button8",      "Button9",       "Button0",        "ButtonVirgule",
                            "ButtonResultat", "ButtonDiv",   "ButtonMult",     "ButtonMoins",
                            "ButtonPlus",   "ButtonEfface",  "CE"};

}  // namespace

class TestClavierSouris : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NouvelleFiche()); }
    void cleanup() {
        FermerLesMenus();
        Observateur::Instance().pendantLaBoite = nullptr;
        QCOMPARE(TextesDesBoites(), QStringList());
    }

    void tabulationFaitLeTour() {
        QCOMPARE(NomDuFocus(), QStringLiteral("EditChiffres"));
        QStringList vus;
        for (qsizetype i = 0; i < kOrdre.size(); ++i) {
            Appuyer(Qt::Key_Tab);
            vus.append(NomDuFocus());
        }
        QCOMPARE(vus, kOrdre.mid(1) + QStringList{kOrdre.first()});

        QStringList arriere;
        for (qsizetype i = 0; i < kOrdre.size(); ++i) {
            Appuyer(Qt::Key_Backtab, Qt::ShiftModifier);
            arriere.append(NomDuFocus());
        }
        QStringList attendu = kOrdre;
        std::reverse(attendu.begin(), attendu.end());
        QCOMPARE(arriere, attendu);
    }

    void flechesEntreLesTouches_data() {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<Qt::Key>("fleche");
        QTest::addColumn<QString>("arrivee");
        QTest::newRow("right: next in tab order") << "Button5" << Qt::Key_Right << "Button6";
        QTest::newRow("down: next, not the key below") << "Button5" << Qt::Key_Down << "Button6";
        QTest::newRow("left: previous") << "Button5" << Qt::Key_Left << "Button4";
        QTest::newRow("up: previous, not the key above") << "Button5" << Qt::Key_Up << "Button4";
        QTest::newRow("right from the last wraps") << "CE" << Qt::Key_Right << "EditChiffres";
        QTest::newRow("left from the first key") << "Button1" << Qt::Key_Left << "EditChiffres";
        QTest::newRow("down across rows") << "Button9" << Qt::Key_Down << "Button0";
        QTest::newRow("in the display the caret moves") << "EditChiffres" << Qt::Key_Right
                                                        << "EditChiffres";
        QTest::newRow("in the display, up") << "EditChiffres" << Qt::Key_Up << "EditChiffres";
        QTest::newRow("in the display, left") << "EditChiffres" << Qt::Key_Left << "EditChiffres";
    }

    void flechesEntreLesTouches() {
        QFETCH(QString, depart);
        QFETCH(Qt::Key, fleche);
        QFETCH(QString, arrivee);
        Form1->EditChiffres->Write("12");
        Form1->findChild<QWidget*>(depart)->setFocus();
        Appuyer(fleche);
        QCOMPARE(NomDuFocus(), arrivee);
    }

    void espaceEtEntreeRepetentLaToucheCliquee() {
        Cliquer(Touche("7"));
        QCOMPARE(NomDuFocus(), QStringLiteral("Button7"));
        Appuyer(Qt::Key_Space);
        Appuyer(Qt::Key_Return);
        Appuyer(Qt::Key_Enter);
        QCOMPARE(Affichage(), QStringLiteral("7777"));
        Appuyer(Qt::Key_Escape);
        QCOMPARE(Affichage(), QStringLiteral("7777"));
        QCOMPARE(NomDuFocus(), QStringLiteral("Button7"));

        Touches("[+][1][=]");
        QCOMPARE(Affichage(), QStringLiteral("7778"));
        Appuyer(Qt::Key_Return);
        QCOMPARE(Affichage(), QStringLiteral("7779"));
        Appuyer(Qt::Key_Space);
        QCOMPARE(Affichage(), QStringLiteral("7780"));
    }

    void uneToucheFocaliseeNePrendQueSesTouches() {
        // No shortcut of the window's own: a digit typed on a focused key does nothing.
        Cliquer(Touche("7"));
        CompteurDeClics clics;
        Appuyer(Qt::Key_5);
        Appuyer(Qt::Key_Plus);
        Appuyer(Qt::Key_Equal);
        QCOMPARE(clics.Total(), 0);
        QCOMPARE(Affichage(), QStringLiteral("7"));
    }

    void entreeEtEchapDansLAffichageNeCliquentRien() {
        Touches("[1][2]");
        Form1->EditChiffres->setFocus();
        CompteurDeClics clics;
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Appuyer(k);
        QCOMPARE(clics.Total(), 0);
        QCOMPARE(Affichage(), QStringLiteral("12"));
        QCOMPARE(Moteur.ResultatAffiche, 0);
        QCOMPARE(NomDuFocus(), QStringLiteral("EditChiffres"));
    }

    void clicDroitOuvreLeMenuAuPointeur_data() {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QPoint>("point");  // in the target; null: its middle
        QTest::newRow("background") << "Form1" << QPoint(4, 340);
        QTest::newRow("Label1") << "Label1" << QPoint();
        QTest::newRow("Label3") << "Label3" << QPoint();
        QTest::newRow("key 7") << "Button7" << QPoint();
        QTest::newRow("key =") << "ButtonResultat" << QPoint(3, 5);
        QTest::newRow("key Clear") << "ButtonEfface" << QPoint();
    }

    void clicDroitOuvreLeMenuAuPointeur() {
        QFETCH(QString, cible);
        QFETCH(QPoint, point);
        QWidget* w = cible == QLatin1String("Form1") ? Form1 : Form1->findChild<QWidget*>(cible);
        if (point.isNull()) point = w->rect().center();
        CliquerEn(w, point, Qt::RightButton);
        ATTENDRE_QUE(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->pos(), w->mapToGlobal(point));
        // A right click does not take the focus from the display.
        QCOMPARE(NomDuFocus(), QStringLiteral("EditChiffres"));
        // Escape closes it with no effect.
        QTest::keyClick(Form1->PopupMenu1, Qt::Key_Escape);
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void clicDroitSurLAffichage() {
        Touche("4")->setFocus();
        Cliquer(Form1->EditChiffres, Qt::RightButton);
        ATTENDRE_QUE(QApplication::activePopupWidget() != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("qt_edit_menu"));
        QVERIFY(!Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->EditChiffres, QApplication::focusWidget());
    }

    void menuDemandeAuClavier() {
        const QPoint coin = Form1->mapToGlobal(QPoint(0, 0));
        // Shift+F10 on a key.
        Cliquer(Touche("8"));
        Appuyer(Qt::Key_F10, Qt::ShiftModifier);
        ATTENDRE_QUE(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->pos(), coin);
        FermerLesMenus();

        // The menu key: the platform turns it into a keyboard context menu
        // request to the focused control, which the key passes on.
        Touche("x")->setFocus();
        QContextMenuEvent demande(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  Touche("x")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Touche("x"), &demande);
        ATTENDRE_QUE(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->pos(), coin);
        FermerLesMenus();

        // Shift+F10 in the display opens the display's own menu.
        Form1->EditChiffres->setFocus();
        Appuyer(Qt::Key_F10, Qt::ShiftModifier);
        ATTENDRE_QUE(QApplication::activePopupWidget() != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("qt_edit_menu"));
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void aProposAvecLUnOuLAutreBouton_data() {
        QTest::addColumn<Qt::MouseButton>("bouton");
        QTest::newRow("left button") << Qt::LeftButton;
        QTest::newRow("right button") << Qt::RightButton;
    }

    void aProposAvecLUnOuLAutreBouton() {
        QFETCH(Qt::MouseButton, bouton);
        Touches("[1][2][+][3]");
        Cliquer(Touche("5"));
        const double nombre1 = Moteur.Nombre1;
        const double nombre2 = Moteur.Nombre2;

        bool desactivee = false;
        bool cliquee = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog&) {
            desactivee = !Form1->isEnabled();
            // Clicks on the keys do nothing while the box is open.
            QTest::mouseClick(Touche("9"), Qt::LeftButton);
            cliquee = Affichage() != QStringLiteral("35");
        };
        CliquerEn(Touche("2"), QPoint(4, 4), Qt::RightButton);
        ATTENDRE_QUE(Form1->PopupMenu1->isVisible());
        QMenu* menu = Form1->PopupMenu1;
        QTest::mouseClick(menu->windowHandle(), bouton, {},
                          menu->actionGeometry(Form1->proposde1).center());

        const QList<BoiteVue> boites = Observateur::Instance().Prendre();
        QCOMPARE(boites.size(), 1);
        const BoiteVue& b = boites.first();
        QCOMPARE(b.titre, QStringLiteral("À propos de..."));
        QCOMPARE(b.texte, QStringLiteral("Un programme de Zelvor    ") +
                              QString::fromUtf8(kAdresseAuteur) + QStringLiteral(" "));
        QCOMPARE(b.icone, QMessageBox::Information);
        QCOMPARE(b.boutons.size(), 1);
        QCOMPARE(QString(b.boutons.first()).remove(u'&'), QStringLiteral("OK"));
        QVERIFY(desactivee);
        QVERIFY(!cliquee);

        // Nothing else changed, and the window is back in charge.
        QVERIFY(Form1->isEnabled());
        ATTENDRE_EGAL(QApplication::activeWindow(), Form1);
        QCOMPARE(NomDuFocus(), QStringLiteral("Button5"));
        QCOMPARE(Affichage(), QStringLiteral("35"));
        QCOMPARE(Moteur.Nombre1, nombre1);
        QCOMPARE(Moteur.Nombre2, nombre2);
        QCOMPARE(QString::fromStdString(Moteur.Operateur), QStringLiteral("+"));
        Touches("[=]");
        QCOMPARE(Affichage(), QStringLiteral("47"));
    }
};

CALC_UI_TEST_MAIN(TestClavierSouris)
#include "test_keyboard_mouse.moc"
