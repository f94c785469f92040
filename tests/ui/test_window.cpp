// The window as built: its properties, every component's place, size,
// caption, font, accessible name and tab order, the handlers it declares.
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <climits>

#include "DisplayEdit.h"
#include "KeyButton.h"
#include "UiTestMain.h"
#include "Unit1.h"

namespace {

// The substitute measures 13 pixels at 11 like the designed font, so here
// the designed layout applies unscaled.
const QStringList kPolicesAdmises = {QStringLiteral("MS Sans Serif"),
                                     QStringLiteral("DejaVu Sans Condensed")};

int Echelle(int valeur) { return qRound(valeur * Form1->HauteurPolice() / 13.0); }

}  // namespace

class TestFenetre : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(NouvelleFiche()); }
    void cleanup() { QVERIFY(Observateur::Instance().Prendre().isEmpty()); }

    void proprietesDeLaFenetre() {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Calculatrice V2.2"));
        QVERIFY2(kPolicesAdmises.contains(QFontInfo(Form1->font()).family()),
                 qPrintable("window font resolved to " + QFontInfo(Form1->font()).family() +
                            " (is fonts-dejavu-extra installed?)"));
        QCOMPARE(Form1->font().pixelSize(), 11);
        QVERIFY(!Form1->font().bold());
        QCOMPARE(Form1->HauteurPolice(), 13);
        QCOMPARE(Form1->pos(), QPoint(198, 114));
        QCOMPARE(Form1->size(), QSize(259, 352));

        const Qt::WindowFlags f = Form1->windowFlags();
        QVERIFY(f.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(f.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMaximizeButtonHint));
        // Sizeable: nothing pins its size, and nothing lays out or scrolls it.
        QVERIFY(Form1->minimumSize() != Form1->maximumSize());
        QCOMPARE(Form1->layout(), nullptr);
        QVERIFY(Form1->findChildren<QAbstractScrollArea*>().isEmpty());

        QCOMPARE(Form1->palette().color(QPalette::Window), Form1->palette().color(QPalette::Button));
    }

    void icone() {
        const QImage image = Form1->windowIcon().pixmap(32, 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        QSet<QRgb> couleurs;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) couleurs.insert(image.pixel(x, y));
        QVERIFY2(couleurs.size() <= 16, qPrintable(QString::number(couleurs.size()) + " colours"));
        QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(), image);
    }

    void composants_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("conception");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("gras");
        QTest::addColumn<QString>("nomAccessible");
        auto ligne = [](const char* nom, QRect r, const char* legende, int pixels, bool gras,
                        const char* accessible) {
            QTest::newRow(nom) << QString::fromLatin1(nom) << r << QString::fromUtf8(legende) << pixels
                               << gras << QString::fromUtf8(accessible);
        };
        ligne("Label1", {8, 8, 175, 16}, "Un programme de Zelvor", 13, true, "Un programme de Zelvor");
        ligne("Label2", {168, 96, 49, 13}, "Cliquer sur", 11, false, "Cliquer sur");
        ligne("Label3", {169, 112, 54, 13}, "les touches", 11, false, "les touches");
        ligne("EditChiffres", {16, 32, 225, 37}, "", 24, true, "Affichage");
        ligne("Button1", {24, 240, 41, 41}, "1", 19, true, "Un");
        ligne("Button2", {80, 240, 41, 41}, "2", 19, true, "Deux");
        ligne("Button3", {136, 240, 41, 41}, "3", 19, true, "Trois");
        ligne("Button4", {24, 192, 41, 41}, "4", 19, true, "Quatre");
        ligne("Button5", {80, 192, 41, 41}, "5", 19, true, "Cinq");
        ligne("Button6", {136, 192, 41, 41}, "6", 19, true, "Six");
        ligne("Button7", {24, 144, 41, 41}, "7", 19, true, "Sept");
        ligne("Button8", {80, 144, 41, 41}, "8", 19, true, "Huit");
        ligne("Button9", {136, 144, 41, 41}, "9", 19, true, "Neuf");
        ligne("Button0", {24, 288, 41, 41}, "0", 19, true, "Zéro");
        ligne("ButtonVirgule", {80, 288, 41, 41}, ",", 19, true, "Virgule");
        ligne("ButtonResultat", {136, 288, 41, 41}, "=", 19, true, "Égal");
        ligne("ButtonDiv", {192, 144, 41, 41}, "/", 19, true, "Divisé par");
        ligne("ButtonMult", {192, 192, 41, 41}, "x", 19, true, "Multiplié par");
        ligne("ButtonMoins", {192, 240, 41, 41}, "-", 19, true, "Moins");
        ligne("ButtonPlus", {192, 288, 41, 41}, "+", 19, true, "Plus");
        ligne("ButtonEfface", {24, 88, 57, 41}, "Clear", 19, true, "Effacer");
        ligne("CE", {88, 88, 57, 41}, "CE", 19, true, "Effacer l'entrée");
    }

    void composants() {
        QFETCH(QString, nom);
        QFETCH(QRect, conception);
        QFETCH(QString, legende);
        QFETCH(int, pixels);
        QFETCH(bool, gras);
        QFETCH(QString, nomAccessible);

        auto* w = Form1->findChild<QWidget*>(nom);
        QVERIFY(w != nullptr);
        QCOMPARE(w->parentWidget(), Form1);
        QVERIFY(kPolicesAdmises.contains(QFontInfo(w->font()).family()));
        QCOMPARE(w->font().pixelSize(), pixels);
        QCOMPARE(w->font().bold(), gras);
        QCOMPARE(w->pos(), QPoint(Echelle(conception.left()), Echelle(conception.top())));

        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Sized to its caption, one line, opaque.
            QCOMPARE(label->text(), legende);
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(legende));
            QVERIFY(!label->wordWrap());
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
        } else if (auto* edit = qobject_cast<DisplayEdit*>(w)) {
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->maxLength(), INT_MAX);
            QVERIFY(!edit->isReadOnly());
            QVERIFY(edit->hasFrame());
            QVERIFY(edit->alignment().testFlag(Qt::AlignLeft));
            QCOMPARE(edit->width(), Echelle(conception.width()));
            // Its height follows its font (37 for the designed one).
            QCOMPARE(edit->height(), edit->fontMetrics().height() + 8);
            QCOMPARE(edit->accessibleName(), nomAccessible);
        } else {
            auto* touche = qobject_cast<KeyButton*>(w);
            QVERIFY(touche != nullptr);
            QCOMPARE(touche->text(), legende);
            QCOMPARE(touche->size(), QSize(Echelle(conception.width()), Echelle(conception.height())));
            QCOMPARE(touche->accessibleName(), nomAccessible);
            QVERIFY(!touche->isDefault());
            QVERIFY(!touche->isCheckable());
            QVERIFY(touche->shortcut().isEmpty());
            const QColor texte = touche->palette().color(QPalette::ButtonText);
            if (nom == QLatin1String("ButtonEfface"))
                QCOMPARE(texte, QColor(Qt::black));
            else
                QCOMPARE(texte, Form1->palette().color(QPalette::ButtonText));
        }
    }

    void ordreDeTabulation() {
        const QStringList attendu = {
            "EditChiffres", "Button1", "Button2",        "Button3",   "Button4",
            "Button5",      "Button6", "Button7",        "Button8",   "Button9",
            "Button0",      "ButtonVirgule", "ButtonResultat", "ButtonDiv", "ButtonMult",
            "ButtonMoins",  "ButtonPlus",    "ButtonEfface",   "CE"};
        QStringList chaine;
        QWidget* w = Form1->EditChiffres;
        do {
            if (w->focusPolicy() & Qt::TabFocus) chaine.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != Form1->EditChiffres && chaine.size() <= attendu.size());
        QCOMPARE(chaine, attendu);
    }

    void menuSurgissant() {
        QCOMPARE(Form1->PopupMenu1->actions().size(), 1);
        QCOMPARE(Form1->PopupMenu1->actions().first(), Form1->proposde1);
        QCOMPARE(Form1->proposde1->text(), QStringLiteral("à propos de..."));
        // The menu keeps the platform's menu font, not the window's.
        QCOMPARE(Form1->PopupMenu1->font(), QApplication::font("QMenu"));
    }

    void gestionnairesDeclares() {
        const QStringList attendus = {
            "Button9Click",      "Button1Click",       "Button0Click",     "Button2Click",
            "Button3Click",      "Button4Click",       "Button5Click",     "Button6Click",
            "Button7Click",      "Button8Click",       "ButtonEffaceClick", "ButtonVirguleClick",
            "ButtonPlusClick",   "ButtonMoinsClick",   "ButtonMultClick",  "ButtonDivClick",
            "ButtonResultatClick", "EditChiffresChange", "CEClick",        "proposde1Click"};
        const QMetaObject& meta = TForm1::staticMetaObject;
        QStringList trouves;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            if (m.methodType() != QMetaMethod::Slot) continue;
            QCOMPARE(m.parameterTypes(), QList<QByteArray>{"QObject*"});
            trouves.append(QString::fromLatin1(m.name()));
        }
        QCOMPARE(trouves, attendus);
    }

    void aucunGestionnaireDeChangementALaConstruction() {
        // The window starts with an empty display that no change ever touched.
        QCOMPARE(Affichage(), QString());
        QVERIFY(!Form1->EditChiffres->isUndoAvailable());
        QVERIFY(!Form1->EditChiffres->isModified());
    }

    void lePremierArretATLeFocus() {
        QCOMPARE(QApplication::focusWidget(), Form1->EditChiffres);
    }
};

CALC_UI_TEST_MAIN(TestFenetre)
#include "test_window.moc"
