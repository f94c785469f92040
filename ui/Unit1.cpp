#include "Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPalette>

#include "DisplayAnnouncement.h"
#include "AppIcon.h"
#include "AuthorUrl.h"
#include "ContrastRatio.h"
#include "DisplayEdit.h"
#include "Guard.h"
#include "KeyButton.h"
#include "Runtime.h"
#include "TApplication.h"

TForm1* Form1 = nullptr;

namespace {

// The designed font. Debian has no "MS Sans Serif"; DejaVu Sans Condensed
// stands in: 13 pixels high at 11 like the original, so the designed layout
// applies unscaled, and nearly as narrow, so the captions fit their keys.
constexpr char kPoliceFenetre[] = "MS Sans Serif";
constexpr char kPoliceDeRemplacement[] = "DejaVu Sans Condensed";
constexpr int kHauteurDeConception = 13;

QFont Police(int pixels, bool gras) {
    QFont police(QString::fromLatin1(kPoliceFenetre));
    police.setStyleHint(QFont::SansSerif);
    police.setPixelSize(pixels);
    police.setBold(gras);
    return police;
}

// The window's own colours, from the application's: its background is the
// button face, and, as the window is disabled only while a box is open, its
// disabled look is its active one. Only these roles are its own; the rest
// follows the application's palette by itself.
QPalette PaletteDeLaFiche(const QPalette& application) {
    QPalette p = application;
    p.setResolveMask(0);
    for (const auto groupe : {QPalette::Active, QPalette::Inactive})
        p.setBrush(groupe, QPalette::Window, application.brush(groupe, QPalette::Button));
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        const QPalette::ColorRole source = r == QPalette::Window ? QPalette::Button : r;
        p.setBrush(QPalette::Disabled, r, application.brush(QPalette::Active, source));
    }
    return p;
}

// "Clear" is written in black, where black reads on the key's face; on a face
// too dark for it (a dark or high-contrast style), in the keys' text colour.
QPalette PaletteDeLEfface(const QPalette& fiche) {
    QPalette p;  // only its text colour is its own
    for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool noirLisible =
            RapportDeContraste(Qt::black, fiche.color(groupe, QPalette::Button)) >= kContrasteMinimal;
        p.setColor(groupe, QPalette::ButtonText,
                   noirLisible ? QColor(Qt::black) : fiche.color(groupe, QPalette::ButtonText));
    }
    return p;
}

struct DescriptionLabel {
    QLabel* TForm1::*membre;
    const char* nom;
    int left, top;
    const char* legende;
    int pixels;  // 0: the window font
};

constexpr DescriptionLabel kLabels[] = {
    {&TForm1::Label1, "Label1", 8, 8, "Un programme de Zelvor", 13},
    {&TForm1::Label2, "Label2", 168, 96, "Cliquer sur", 0},
    {&TForm1::Label3, "Label3", 169, 112, "les touches", 0},
};

struct DescriptionTouche {
    KeyButton* TForm1::*membre;
    const char* nom;
    int left, top, width, height;
    calc::Touche touche;        // its caption is the engine's
    const char* nomAccessible;  // what a screen reader says
    void (TForm1::*gestionnaire)(QObject*);
};

// In tab order, which is also the order of creation.
constexpr DescriptionTouche kTouches[] = {
    {&TForm1::Button1, "Button1", 24, 240, 41, 41, calc::Touche::Un, "Un", &TForm1::Button1Click},
    {&TForm1::Button2, "Button2", 80, 240, 41, 41, calc::Touche::Deux, "Deux", &TForm1::Button2Click},
    {&TForm1::Button3, "Button3", 136, 240, 41, 41, calc::Touche::Trois, "Trois", &TForm1::Button3Click},
    {&TForm1::Button4, "Button4", 24, 192, 41, 41, calc::Touche::Quatre, "Quatre", &TForm1::Button4Click},
    {&TForm1::Button5, "Button5", 80, 192, 41, 41, calc::Touche::Cinq, "Cinq", &TForm1::Button5Click},
    {&TForm1::Button6, "Button6", 136, 192, 41, 41, calc::Touche::Six, "Six", &TForm1::Button6Click},
    {&TForm1::Button7, "Button7", 24, 144, 41, 41, calc::Touche::Sept, "Sept", &TForm1::Button7Click},
    {&TForm1::Button8, "Button8", 80, 144, 41, 41, calc::Touche::Huit, "Huit", &TForm1::Button8Click},
    {&TForm1::Button9, "Button9", 136, 144, 41, 41, calc::Touche::Neuf, "Neuf", &TForm1::Button9Click},
    {&TForm1::Button0, "Button0", 24, 288, 41, 41, calc::Touche::Zero, "Zéro", &TForm1::Button0Click},
    {&TForm1::ButtonVirgule, "ButtonVirgule", 80, 288, 41, 41, calc::Touche::Virgule, "Virgule",
     &TForm1::ButtonVirguleClick},
    {&TForm1::ButtonResultat, "ButtonResultat", 136, 288, 41, 41, calc::Touche::Resultat, "Égal",
     &TForm1::ButtonResultatClick},
    {&TForm1::ButtonDiv, "ButtonDiv", 192, 144, 41, 41, calc::Touche::Div, "Divisé par", &TForm1::ButtonDivClick},
    {&TForm1::ButtonMult, "ButtonMult", 192, 192, 41, 41, calc::Touche::Mult, "Multiplié par",
     &TForm1::ButtonMultClick},
    {&TForm1::ButtonMoins, "ButtonMoins", 192, 240, 41, 41, calc::Touche::Moins, "Moins", &TForm1::ButtonMoinsClick},
    {&TForm1::ButtonPlus, "ButtonPlus", 192, 288, 41, 41, calc::Touche::Plus, "Plus", &TForm1::ButtonPlusClick},
    {&TForm1::ButtonEfface, "ButtonEfface", 24, 88, 57, 41, calc::Touche::Efface, "Effacer",
     &TForm1::ButtonEffaceClick},
    {&TForm1::CE, "CE", 88, 88, 57, 41, calc::Touche::CE, "Effacer l'entrée", &TForm1::CEClick},
};

}  // namespace

calc::Calculatrice Moteur(SeparateurDecimal);

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Calculatrice V2.2"));
    setWindowIcon(IconeApplication());

    QFont::insertSubstitution(QString::fromLatin1(kPoliceFenetre),
                              QString::fromLatin1(kPoliceDeRemplacement));
    setFont(Police(11, false));
    hauteurPolice_ = QFontMetrics(font()).height();

    move(198, 114);
    resize(Echelle(259), Echelle(352));

    CreerLabels();
    CreerAffichage();
    CreerTouches();
    CreerMenu();
    SuivreLaPalette();
}

bool TForm1::event(QEvent* event) {
    const bool traite = QWidget::event(event);
    // The desktop's colours changed (a palette, a light or dark scheme).
    if (event->type() == QEvent::ApplicationPaletteChange) SuivreLaPalette();
    return traite;
}

void TForm1::SuivreLaPalette() {
    setPalette(PaletteDeLaFiche(QApplication::palette(this)));
    ButtonEfface->setPalette(PaletteDeLEfface(palette()));
}

int TForm1::Echelle(int valeur) const {
    return (valeur * hauteurPolice_ + kHauteurDeConception / 2) / kHauteurDeConception;
}

void TForm1::CreerLabels() {
    for (const DescriptionLabel& d : kLabels) {
        auto* label = new QLabel(QString::fromUtf8(d.legende), this);
        label->setObjectName(QString::fromLatin1(d.nom));
        if (d.pixels != 0) label->setFont(Police(d.pixels, true));
        label->setAutoFillBackground(true);
        label->move(Echelle(d.left), Echelle(d.top));
        label->adjustSize();
        this->*d.membre = label;
    }
}

void TForm1::CreerAffichage() {
    EditChiffres = new DisplayEdit(this);
    EditChiffres->setObjectName(QStringLiteral("EditChiffres"));
    EditChiffres->setAccessibleName(QStringLiteral("Affichage"));
    EditChiffres->setFont(Police(24, true));
    // Its height follows its font: the line height and eight one-pixel borders.
    const int hauteur = QFontMetrics(EditChiffres->font()).height() + 8;
    EditChiffres->setGeometry(Echelle(16), Echelle(32), Echelle(225), hauteur);
    // The engine writes into the field itself. Each change of its text runs
    // the form's handler, under the guard like every event, and that runs
    // the engine's display check. The form holds the tie: the engine lets
    // the field go with the form.
    branchement_ = Moteur.Brancher(*EditChiffres, SousLaGarde(EditChiffres, this, &TForm1::EditChiffresChange));
    new AnnonceAffichage(EditChiffres);
}

void TForm1::CreerTouches() {
    for (const DescriptionTouche& d : kTouches) {
        auto* touche = new KeyButton(QString::fromUtf8(calc::Legende(d.touche)), this);
        touche->setObjectName(QString::fromLatin1(d.nom));
        touche->setAccessibleName(QString::fromUtf8(d.nomAccessible));
        touche->setFont(Police(19, true));
        touche->setGeometry(Echelle(d.left), Echelle(d.top), Echelle(d.width), Echelle(d.height));
        Connecter(touche, &QAbstractButton::clicked, this, d.gestionnaire);
        this->*d.membre = touche;
    }
}

void TForm1::CreerMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setFont(QApplication::font("QMenu"));
    proposde1 = new QAction(QStringLiteral("à propos de..."), PopupMenu1);
    proposde1->setObjectName(QStringLiteral("proposde1"));
    PopupMenu1->addAction(proposde1);
    Connecter(proposde1, &QAction::triggered, this, &TForm1::proposde1Click);
    // A screen reader was told the focus went into the menu: when it closes
    // with no box opening, it is told the focus is back on the control.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [] {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QWidget* focus = QApplication::focusWidget();
                if (focus == nullptr || QApplication::activeModalWidget() != nullptr ||
                    QApplication::activePopupWidget() != nullptr || !QAccessible::isActive())
                    return;
                QAccessibleEvent retour(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&retour);
            },
            Qt::QueuedConnection);
    });
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint coin = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                       : event->globalPos();
    PopupMenu1->popup(coin);
    // Its item comes highlighted, and a screen reader is told the focus is
    // on it: the menu is announced as it opens, and Enter chooses the item.
    PopupMenu1->setActiveAction(proposde1);
    if (QAccessible::isActive() && PopupMenu1->isVisible()) {
        QAccessibleEvent focus(PopupMenu1, QAccessible::Focus);
        focus.setChild(static_cast<int>(PopupMenu1->actions().indexOf(proposde1)));
        QAccessible::updateAccessibility(&focus);
    }
    event->accept();
}

void TForm1::Button9Click(QObject*) { Moteur.Appuyer(calc::Touche::Neuf); }
void TForm1::Button1Click(QObject*) { Moteur.Appuyer(calc::Touche::Un); }
void TForm1::Button0Click(QObject*) { Moteur.Appuyer(calc::Touche::Zero); }
void TForm1::Button2Click(QObject*) { Moteur.Appuyer(calc::Touche::Deux); }
void TForm1::Button3Click(QObject*) { Moteur.Appuyer(calc::Touche::Trois); }
void TForm1::Button4Click(QObject*) { Moteur.Appuyer(calc::Touche::Quatre); }
void TForm1::Button5Click(QObject*) { Moteur.Appuyer(calc::Touche::Cinq); }
void TForm1::Button6Click(QObject*) { Moteur.Appuyer(calc::Touche::Six); }
void TForm1::Button7Click(QObject*) { Moteur.Appuyer(calc::Touche::Sept); }
void TForm1::Button8Click(QObject*) { Moteur.Appuyer(calc::Touche::Huit); }
void TForm1::ButtonEffaceClick(QObject*) { Moteur.Appuyer(calc::Touche::Efface); }
void TForm1::ButtonVirguleClick(QObject*) { Moteur.Appuyer(calc::Touche::Virgule); }
void TForm1::ButtonPlusClick(QObject*) { Moteur.Appuyer(calc::Touche::Plus); }
void TForm1::ButtonMoinsClick(QObject*) { Moteur.Appuyer(calc::Touche::Moins); }
void TForm1::ButtonMultClick(QObject*) { Moteur.Appuyer(calc::Touche::Mult); }
void TForm1::ButtonDivClick(QObject*) { Moteur.Appuyer(calc::Touche::Div); }
void TForm1::ButtonResultatClick(QObject*) { Moteur.Appuyer(calc::Touche::Resultat); }
void TForm1::EditChiffresChange(QObject*) { Moteur.EditChiffresChange(); }
void TForm1::CEClick(QObject*) { Moteur.Appuyer(calc::Touche::CE); }

void TForm1::proposde1Click(QObject*) {
    Application->MessageBox(QStringLiteral("Un programme de Zelvor    ") +
                                QString::fromUtf8(kAdresseAuteur) + QStringLiteral(" "),
                            QStringLiteral("À propos de..."), QMessageBox::Information);
}
