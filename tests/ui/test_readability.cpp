// Every text of the window and of its two boxes, measured on the pixels under
// each palette, at this run's scale (ctest starts one run per scale, with
// QT_SCALE_FACTOR set): each reads at 4.5:1 or more against what it is drawn
// on, none is clipped, and the layout is the designed one times the scale. A
// palette or colour scheme changed while the program runs reaches every
// control and an open box.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <vector>

#include "ContrastRatio.h"
#include "DisplayEdit.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "WrappedTextView.h"

namespace {

// This run's scale, as ctest set it.
double Echelle() {
    bool ok = false;
    const double s = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? s : 1.0;
}

// A palette from a few colours, the same in every group but for the greyed
// texts of the disabled one.
struct Couleurs {
    const char* fenetre;
    const char* texte;
    const char* base;
    const char* texteBase;
    const char* bouton;
    const char* texteBouton;
    const char* surbrillance;
    const char* texteSurbrillance;
    const char* grise;
};

QPalette Palette(const Couleurs& c) {
    const QColor bouton(QLatin1String(c.bouton));
    QPalette p(QColor(QLatin1String(c.texte)), bouton, bouton.lighter(150), bouton.darker(200),
               bouton.darker(150), QColor(QLatin1String(c.texteBase)), Qt::white,
               QColor(QLatin1String(c.base)), QColor(QLatin1String(c.fenetre)));
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(c.texteBouton)));
    p.setColor(QPalette::Highlight, QColor(QLatin1String(c.surbrillance)));
    p.setColor(QPalette::HighlightedText, QColor(QLatin1String(c.texteSurbrillance)));
    p.setColor(QPalette::AlternateBase, QColor(QLatin1String(c.base)));
    p.setColor(QPalette::ToolTipBase, QColor(QLatin1String(c.base)));
    p.setColor(QPalette::ToolTipText, QColor(QLatin1String(c.texteBase)));
    p.setColor(QPalette::PlaceholderText, QColor(QLatin1String(c.grise)));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(QLatin1String(c.grise)));
    return p;
}

// GTK's Adwaita in its dark variant ($bg_color, $fg_color, $base_color,
// $text_color, $selected_bg_color, $insensitive_fg_color), the colours of
// GNOME's dark style, which Qt's GTK platform theme passes on.
const Couleurs kAdwaitaSombre = {"#353535", "#eeeeec", "#2d2d2d", "#ffffff", "#353535",
                                 "#eeeeec", "#15539e", "#ffffff", "#919190"};
const Couleurs kBlancSurNoir = {"#000000", "#ffffff", "#000000", "#ffffff", "#000000",
                                "#ffffff", "#1aebff", "#000000", "#3ff23f"};
const Couleurs kNoirSurBlanc = {"#ffffff", "#000000", "#ffffff", "#000000", "#ffffff",
                                "#000000", "#37006e", "#ffffff", "#600000"};

// Qt's own dark palette, which Fusion takes under a dark colour scheme
// (qt_fusionPalette in qtbase).
const Couleurs kFusionSombre = {"#323232", "#f0f0f0", "#242424", "#f0f0f0", "#323232",
                                "#f0f0f0", "#308cc6", "#f0f0f0", "#828282"};

// Asks the platform for its dark (or, with Unknown, its own) colour scheme;
// returns whether it has one to give.
bool SchemaDeCouleurs([[maybe_unused]] bool sombre) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QGuiApplication::styleHints()->setColorScheme(sombre ? Qt::ColorScheme::Dark : Qt::ColorScheme::Unknown);
    return !sombre || QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    return !sombre;
#endif
}

// Puts one of the table's palettes in place, as the desktop changes it while
// the program runs. "clair" is Qt's own palette, the platform's. "sombre Qt"
// is the platform's dark colour scheme where it has one (Qt 6.8 can ask for
// it); the offscreen platform has none, so there it is the palette Qt's dark
// scheme gives Fusion, set as any other.
void Appliquer(const QString& nom) {
    const bool schemaSombre = nom == QLatin1String("sombre Qt") && SchemaDeCouleurs(true);
    if (!schemaSombre) SchemaDeCouleurs(false);
    if (nom == QLatin1String("clair") || schemaSombre) QApplication::setPalette(QPalette());
    else if (nom == QLatin1String("sombre Qt")) QApplication::setPalette(Palette(kFusionSombre));
    else if (nom == QLatin1String("sombre Adwaita")) QApplication::setPalette(Palette(kAdwaitaSombre));
    else if (nom == QLatin1String("blanc sur noir")) QApplication::setPalette(Palette(kBlancSurNoir));
    else if (nom == QLatin1String("noir sur blanc")) QApplication::setPalette(Palette(kNoirSurBlanc));
    else qFatal("no palette %s", qPrintable(nom));
}

void AjouterLesPalettes() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<bool>("effaceEnNoir");  // whether "Clear" keeps its black
    QTest::newRow("clair") << "clair" << true;
    QTest::newRow("sombre Adwaita") << "sombre Adwaita" << false;
    QTest::newRow("sombre Qt") << "sombre Qt" << false;
    QTest::newRow("blanc sur noir") << "blanc sur noir" << false;
    QTest::newRow("noir sur blanc") << "noir sur blanc" << true;
}

// What the pixels of one text show.
struct Mesure {
    QString nom;
    QColor fond;       // the median pixel: the text covers less than half its zone
    QColor encre;      // the pixel that stands out most from it
    double contraste = 0;
    QSize taille;      // the bounds of the ink, in device pixels
    QSize tailleLibre; // the same text drawn on its own, unclipped
    // The application's colours it should show now (an invalid text colour:
    // any that reads).
    QColor fondAttendu;
    QColor texteAttendu;
};

using Pixels = std::vector<QRgb>;

QColor Mediane(const QImage& image, const QRect& zone) {
    Pixels pixels;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) pixels.push_back(image.pixel(x, y));
    const auto milieu = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), milieu, pixels.end(), [](QRgb a, QRgb b) {
        return LuminanceRelative(QColor(a)) < LuminanceRelative(QColor(b));
    });
    return QColor(*milieu);
}

// The pixels that stand out from the background by at least the geometric
// middle of the text's own contrast: the ink, whatever its antialiasing.
QRect BornesDeLEncre(const QImage& image, const QRect& zone, const QColor& fond, double contraste) {
    const double seuil = std::sqrt(contraste);
    QRect bornes;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (RapportDeContraste(QColor(image.pixel(x, y)), fond) >= seuil) bornes |= QRect(x, y, 1, 1);
    return bornes;
}

// The lines of a text drawn freely in its font, on its measured colours,
// at the image's scale: the size its ink has when nothing clips it.
QSize EncreLibre(const QStringList& lignes, const QFont& police, const Mesure& m, qreal dpr) {
    const QFontMetrics fm(police);
    int largeur = 0;
    for (const QString& l : lignes) largeur = std::max(largeur, fm.horizontalAdvance(l));
    const int marge = fm.height();
    const QSize logique(largeur + 2 * marge, static_cast<int>(lignes.size()) * fm.lineSpacing() + 2 * marge);
    QImage image((QSizeF(logique) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(m.fond);
    QPainter p(&image);
    p.setFont(police);
    p.setPen(m.encre);
    for (qsizetype k = 0; k < lignes.size(); ++k)
        p.drawText(QPointF(marge, marge + static_cast<int>(k) * fm.lineSpacing() + fm.ascent()), lignes[k]);
    p.end();
    return BornesDeLEncre(image, image.rect(), m.fond, m.contraste).size();
}

// A zone of a control (logical pixels, within the control) as the device
// pixels of its window's grab that lie wholly inside it.
QRect EnPixels(const QImage& image, QWidget* controle, const QRectF& zone) {
    const qreal dpr = image.devicePixelRatio();
    const QRectF f = zone.translated(controle->mapTo(controle->window(), QPoint(0, 0)));
    const QPoint hautGauche(qCeil(f.left() * dpr), qCeil(f.top() * dpr));
    const QPoint basDroite(qFloor(f.right() * dpr) - 1, qFloor(f.bottom() * dpr) - 1);
    return QRect(hautGauche, basDroite) & image.rect();
}

// One text, drawn in the given pixels of its window's grab.
Mesure Mesurer(const QString& nom, const QImage& image, const QRect& pixels, const QFont& police,
               const QStringList& lignes) {
    Mesure m;
    m.nom = nom;
    m.fond = Mediane(image, pixels);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (const double c = RapportDeContraste(QColor(image.pixel(x, y)), m.fond); c > m.contraste) {
                m.contraste = c;
                m.encre = QColor(image.pixel(x, y));
            }
    m.taille = BornesDeLEncre(image, pixels, m.fond, m.contraste).size();
    m.tailleLibre = EncreLibre(lignes, police, m, image.devicePixelRatio());
    return m;
}

Mesure Mesurer(const QString& nom, const QImage& image, QWidget* controle, const QRectF& zone,
               const QStringList& lignes, QPalette::ColorRole fond, QPalette::ColorRole texte) {
    Mesure m = Mesurer(nom, image, EnPixels(image, controle, zone), controle->font(), lignes);
    m.fondAttendu = QApplication::palette().color(fond);
    m.texteAttendu = QApplication::palette().color(texte);
    return m;
}

QImage Capture(QWidget* fenetre) { return fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Inside the frame Fusion draws around keys and fields.
QRectF SansCadre(QWidget* w, qreal cadre) { return QRectF(w->rect()).adjusted(cadre, cadre, -cadre, -cadre); }

QRectF Fois(const QRect& r, qreal s) { return {r.x() * s, r.y() * s, r.width() * s, r.height() * s}; }

QString SansMnemonique(QString texte) { return texte.remove(QLatin1Char('&')); }

// The window's texts: the labels, the captions, the display's text. The
// window's background is the button face.
std::vector<Mesure> MesurerLaFenetre(bool effaceEnNoir) {
    const QImage image = Capture(Form1);
    std::vector<Mesure> mesures;
    for (QLabel* l : {Form1->Label1, Form1->Label2, Form1->Label3})
        mesures.push_back(Mesurer(l->objectName(), image, l, l->rect(), {l->text()}, QPalette::Button,
                                  QPalette::WindowText));
    for (KeyButton* k : Form1->findChildren<KeyButton*>()) {
        mesures.push_back(Mesurer(k->objectName(), image, k, SansCadre(k, 2), {k->text()}, QPalette::Button,
                                  QPalette::ButtonText));
        // "Clear" in black wherever black reads, in the keys' text colour elsewhere.
        if (k == Form1->ButtonEfface && effaceEnNoir) mesures.back().texteAttendu = Qt::black;
    }
    DisplayEdit* champ = Form1->EditChiffres;
    mesures.push_back(Mesurer(QStringLiteral("EditChiffres"), image, champ, SansCadre(champ, 3), {champ->text()},
                              QPalette::Base, QPalette::Text));
    return mesures;
}

// The window's own background, below the keys.
QColor FondDeLaFenetre() {
    const QImage image = Capture(Form1);
    return image.pixelColor((QPointF(4, Form1->height() - 4) * image.devicePixelRatio()).toPoint());
}

// Whether the display, holding a selection while another control has the
// focus, looks as it does with none. (Qt may drop a selection kept out of
// focus; the field brings it back when the focus returns. Here it is set
// again, out of focus, in whatever colours the field holds now.)
bool SelectionCachee() {
    DisplayEdit* champ = Form1->EditChiffres;
    champ->setSelection(1, 3);
    const QImage gardee = champ->grab().toImage();
    champ->deselect();
    const bool cachee = champ->grab().toImage() == gardee;
    champ->setSelection(1, 3);
    return cachee && !champ->hasFocus();
}

// The display's selected text, on the run its highlight fills.
Mesure MesurerLaSelection() {
    DisplayEdit* champ = Form1->EditChiffres;
    champ->setFocus(Qt::TabFocusReason);  // a new entry: the whole text selected
    const QImage image = Capture(Form1);
    const QRect interieur = EnPixels(image, champ, SansCadre(champ, 3));
    const QRgb surbrillance = champ->palette().color(QPalette::Highlight).rgb();
    QRect run;
    for (int y = interieur.top(); y <= interieur.bottom(); ++y)
        for (int x = interieur.left(); x <= interieur.right(); ++x)
            if (image.pixel(x, y) == surbrillance) run |= QRect(x, y, 1, 1);
    Mesure m = Mesurer(QStringLiteral("EditChiffres, sélection"), image, run, champ->font(), {champ->selectedText()});
    m.fondAttendu = QApplication::palette().color(QPalette::Highlight);
    return m;
}

// A box's message and its button's caption.
std::vector<Mesure> MesurerLaBoite(MessageDialog& boite, const QString& quelle) {
    const QImage image = Capture(&boite);
    WrappedTextView* vue = boite.Vue();
    QStringList lignes;
    for (qsizetype k = 0; k < vue->NombreDeLignes(); ++k) lignes.append(vue->Ligne(k));
    QPushButton* ok = boite.BoutonOK();
    return {Mesurer(quelle + QStringLiteral(", message"), image, vue->viewport(), vue->viewport()->rect(), lignes,
                    QPalette::Window, QPalette::WindowText),
            Mesurer(quelle + QStringLiteral(", OK"), image, ok, SansCadre(ok, 2), {SansMnemonique(ok->text())},
                    QPalette::Button, QPalette::ButtonText)};
}

QString Decrire(const Mesure& m) {
    return QStringLiteral("%1: %2 on %3, %4:1, ink %5x%6 (unclipped %7x%8)")
        .arg(m.nom, m.encre.name(), m.fond.name())
        .arg(m.contraste, 0, 'f', 2)
        .arg(m.taille.width())
        .arg(m.taille.height())
        .arg(m.tailleLibre.width())
        .arg(m.tailleLibre.height());
}

// Two colours the eye takes for the same (a gradient's shades, a text's
// antialiased stems), within a ratio.
bool Proches(const QColor& a, const QColor& b, double rapport) { return RapportDeContraste(a, b) < rapport; }

// One check per text: readable, not clipped (its ink as large as the text's
// own, within one device pixel), and in the application's current colours.
void Verifier(const std::vector<Mesure>& mesures) {
    for (const Mesure& m : mesures) qInfo().noquote() << Decrire(m);
    for (const Mesure& m : mesures) {
        QVERIFY2(m.contraste >= kContrasteMinimal, qPrintable(Decrire(m)));
        QVERIFY2(std::abs(m.taille.width() - m.tailleLibre.width()) <= 1 &&
                     std::abs(m.taille.height() - m.tailleLibre.height()) <= 1,
                 qPrintable(Decrire(m)));
        QVERIFY2(Proches(m.fond, m.fondAttendu, 1.5) &&
                     (!m.texteAttendu.isValid() || Proches(m.encre, m.texteAttendu, 1.25)),
                 qPrintable(Decrire(m) + QStringLiteral(", expected %1 on %2").arg(m.texteAttendu.name(), m.fondAttendu.name())));
    }
}

}  // namespace

class TestLisibilite : public QObject {
    Q_OBJECT

private slots:
    void init() { Appliquer(QStringLiteral("clair")); }
    void cleanup() {
        Observateur::Instance().pendantLaBoite = nullptr;
        Appliquer(QStringLiteral("clair"));
        QCOMPARE(TextesDesBoites(), QStringList());
    }

    // The formula itself, on pairs whose ratios are known.
    void rapportDeContraste_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("rapport");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("equal colours") << QColor("#5e5e5e") << QColor("#5e5e5e") << 1.0;
        QTest::newRow("#767676 on white, just above AA") << QColor("#767676") << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 on white, just below AA") << QColor("#777777") << QColor(Qt::white) << 4.48;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor("#0000ff") << 8.59;
    }
    void rapportDeContraste() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, rapport);
        QVERIFY2(std::abs(RapportDeContraste(a, b) - rapport) < 0.01, qPrintable(QString::number(RapportDeContraste(a, b))));
    }

    // The window at this run's scale: every control where the design puts
    // it, times the scale, within a device pixel.
    void miseALEchelle() {
        QVERIFY(NouvelleFiche());
        const double s = Echelle();
        QCOMPARE(Form1->devicePixelRatio(), s);
        QCOMPARE(Form1->HauteurPolice(), 13);
        const QImage image = Capture(Form1);
        QVERIFY(std::abs(image.width() - 259 * s) <= 1 && std::abs(image.height() - 352 * s) <= 1);
        struct Place {
            const char* nom;
            QRect conception;  // a width or height of 0: the control's own
        };
        // Labels size themselves to their text, and the display's height
        // follows its font: those are not part of the design.
        const Place places[] = {
            {"Label1", {8, 8, 0, 0}},          {"Label2", {168, 96, 0, 0}},
            {"Label3", {169, 112, 0, 0}},      {"EditChiffres", {16, 32, 225, 0}},
            {"Button7", {24, 144, 41, 41}},    {"Button8", {80, 144, 41, 41}},
            {"Button9", {136, 144, 41, 41}},   {"ButtonDiv", {192, 144, 41, 41}},
            {"Button4", {24, 192, 41, 41}},    {"Button5", {80, 192, 41, 41}},
            {"Button6", {136, 192, 41, 41}},   {"ButtonMult", {192, 192, 41, 41}},
            {"Button1", {24, 240, 41, 41}},    {"Button2", {80, 240, 41, 41}},
            {"Button3", {136, 240, 41, 41}},   {"ButtonMoins", {192, 240, 41, 41}},
            {"Button0", {24, 288, 41, 41}},    {"ButtonVirgule", {80, 288, 41, 41}},
            {"ButtonResultat", {136, 288, 41, 41}}, {"ButtonPlus", {192, 288, 41, 41}},
            {"ButtonEfface", {24, 88, 57, 41}}, {"CE", {88, 88, 57, 41}},
        };
        for (const Place& p : places) {
            auto* w = Form1->findChild<QWidget*>(QLatin1String(p.nom));
            QVERIFY(w != nullptr);
            // Where the window's device pixels put it, against the design times the scale.
            const QRectF dessin = Fois(w->geometry(), w->devicePixelRatio());
            const QRectF voulu = Fois(p.conception, s);
            QVERIFY2(std::abs(dessin.left() - voulu.left()) <= 1 && std::abs(dessin.top() - voulu.top()) <= 1, p.nom);
            if (p.conception.width() > 0) QVERIFY2(std::abs(dessin.width() - voulu.width()) <= 1, p.nom);
            if (p.conception.height() > 0) QVERIFY2(std::abs(dessin.height() - voulu.height()) <= 1, p.nom);
        }
    }

    // Every text of the window, the display's selection and both boxes.
    void toutEstLisible_data() { AjouterLesPalettes(); }
    void toutEstLisible() {
        QFETCH(QString, palette);
        QFETCH(bool, effaceEnNoir);
        // The window opens in the desktop's colours.
        Appliquer(palette);
        QVERIFY(NouvelleFiche());
        Form1->EditChiffres->Write("1234,5678");

        // No focus: no caret, no focus frame over a text.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        QCOMPARE(FondDeLaFenetre(), QApplication::palette().color(QPalette::Button));
        std::vector<Mesure> mesures = MesurerLaFenetre(effaceEnNoir);

        // The artefacts: the window in the light and the dark palette.
        const QString dossier = qEnvironmentVariable("CALC_THEME_ARTEFACTS");
        if (!dossier.isEmpty() && (palette == QLatin1String("clair") || palette == QLatin1String("sombre Adwaita"))) {
            QDir().mkpath(dossier);
            const QString fichier = QStringLiteral("%1/fenetre-%2-x%3.png")
                                        .arg(dossier, palette == QLatin1String("clair") ? "claire" : "sombre")
                                        .arg(Echelle());
            QVERIFY(Capture(Form1).save(fichier));
        }
        mesures.push_back(MesurerLaSelection());

        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            const bool aPropos = boite.Icone() == QMessageBox::Information;
            for (Mesure& m : MesurerLaBoite(boite, aPropos ? QStringLiteral("À propos") : QStringLiteral("Erreur")))
                mesures.push_back(m);
        };
        Form1->proposde1->trigger();
        Form1->EditChiffres->Write("");
        Touches(QStringLiteral("[+]"));  // an empty display is no number
        QCOMPARE(Observateur::Instance().Prendre().size(), 2);
        QCOMPARE(mesures.size(), size_t(18 + 3 + 1 + 1 + 4));
        Verifier(mesures);
    }

    // The desktop's colours change while the program runs: to dark, then back
    // to light. Every control, and a box open at the time, takes the new
    // colours at once; the display's kept selection stays hidden.
    void changementEnDirect_data() {
        QTest::addColumn<bool>("parLeSchema");
        QTest::newRow("QApplication::setPalette") << false;
        QTest::newRow("QStyleHints::setColorScheme") << true;
    }
    void changementEnDirect() {
        QFETCH(bool, parLeSchema);
        if (parLeSchema && !SchemaDeCouleurs(true))
            QSKIP("this platform has no dark colour scheme to switch to (Qt 6.8 asks the platform's theme)");
        SchemaDeCouleurs(false);
        const auto sombre = [&] {
            if (parLeSchema) SchemaDeCouleurs(true);
            else QApplication::setPalette(Palette(kAdwaitaSombre));
        };
        const auto clair = [] { Appliquer(QStringLiteral("clair")); };

        QVERIFY(NouvelleFiche());
        Form1->EditChiffres->Write("1234,5678");
        Form1->EditChiffres->setFocus();
        Form1->EditChiffres->setSelection(1, 3);
        Touche("5")->setFocus();  // the selection kept, hidden
        QVERIFY(SelectionCachee());
        for (const bool versLeSombre : {true, false}) {
            if (versLeSombre) sombre();
            else clair();
            // The change reaches the widgets as a posted event.
            ATTENDRE_EGAL(FondDeLaFenetre(), QApplication::palette().color(QPalette::Button));
            Verifier(MesurerLaFenetre(!versLeSombre));
            QVERIFY(SelectionCachee());
        }

        // While the about box is open: the box and the window behind it.
        std::vector<Mesure> mesures;
        QColor fond;
        QColor fondVu;
        bool cachee = false;
        Observateur::Instance().pendantLaBoite = [&](MessageDialog& boite) {
            sombre();
            fond = QApplication::palette().color(QPalette::Button);
            if (!QTest::qWaitFor([&] { return FondDeLaFenetre() == fond; }, kAttenteMs)) return;
            mesures = MesurerLaBoite(boite, QStringLiteral("À propos"));
            for (Mesure& m : MesurerLaFenetre(false)) mesures.push_back(m);
            fondVu = FondDeLaFenetre();
            cachee = SelectionCachee();
        };
        Form1->proposde1->trigger();
        QCOMPARE(Observateur::Instance().Prendre().size(), 1);
        QCOMPARE(mesures.size(), size_t(2 + 18 + 3 + 1));
        Verifier(mesures);
        QCOMPARE(fondVu, fond);
        QVERIFY(cachee);
    }
};

CALC_UI_TEST_MAIN(TestLisibilite)
#include "test_readability.moc"
