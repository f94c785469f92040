#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPalette>

#include "ApplicationIcon.h"
#include "AuthorUrl.h"
#include "BoxTexts.h"
#include "DisplayAnnouncement.h"
#include "DisplayEdit.h"
#include "FontSubstitutes.h"
#include "FormPalette.h"
#include "Guard.h"
#include "KeyButton.h"
#include "MenuFocusEvents.h"
#include "Platform.h"
#include "Runtime.h"
#include "TApplication.h"
#include "WindowPlace.h"

TForm1* Form1 = nullptr;

namespace {

// The design font's height in pixels at 11, which its stand-in shares.
constexpr int kDesignHeight = 13;

struct DescriptionLabel {
    QLabel* TForm1::*member;
    const char* name;
    int left, top;
    const char* caption;
    int pixels;  // 0: the window font
};

constexpr DescriptionLabel kLabels[] = {
    {&TForm1::Label1, "Label1", 8, 8, "Un programme de Zelvor", 13},
    {&TForm1::Label2, "Label2", 168, 96, "Cliquer sur", 0},
    {&TForm1::Label3, "Label3", 169, 112, "les touches", 0},
};

struct KeyDescription {
    KeyButton* TForm1::*member;
    const char* name;
    int left, top, width, height;
    calc::Key key;        // its caption is the engine's
    const char* accessibleName;  // what a screen reader says
    void (TForm1::*handler)(QObject*);
};

// In tab order, which is also the order of creation.
constexpr KeyDescription kKeys[] = {
    {&TForm1::Button1, "Button1", 24, 240, 41, 41, calc::Key::One, "Un", &TForm1::Button1Click},
    {&TForm1::Button2, "Button2", 80, 240, 41, 41, calc::Key::Two, "Deux", &TForm1::Button2Click},
    {&TForm1::Button3, "Button3", 136, 240, 41, 41, calc::Key::Three, "Trois", &TForm1::Button3Click},
    {&TForm1::Button4, "Button4", 24, 192, 41, 41, calc::Key::Four, "Quatre", &TForm1::Button4Click},
    {&TForm1::Button5, "Button5", 80, 192, 41, 41, calc::Key::Five, "Cinq", &TForm1::Button5Click},
    {&TForm1::Button6, "Button6", 136, 192, 41, 41, calc::Key::Six, "Six", &TForm1::Button6Click},
    {&TForm1::Button7, "Button7", 24, 144, 41, 41, calc::Key::Seven, "Sept", &TForm1::Button7Click},
    {&TForm1::Button8, "Button8", 80, 144, 41, 41, calc::Key::Eight, "Huit", &TForm1::Button8Click},
    {&TForm1::Button9, "Button9", 136, 144, 41, 41, calc::Key::Nine, "Neuf", &TForm1::Button9Click},
    {&TForm1::Button0, "Button0", 24, 288, 41, 41, calc::Key::Zero, "Zéro", &TForm1::Button0Click},
    {&TForm1::ButtonVirgule, "ButtonVirgule", 80, 288, 41, 41, calc::Key::Virgule, "Virgule",
     &TForm1::ButtonVirguleClick},
    {&TForm1::ButtonResultat, "ButtonResultat", 136, 288, 41, 41, calc::Key::Resultat, "Égal",
     &TForm1::ButtonResultatClick},
    {&TForm1::ButtonDiv, "ButtonDiv", 192, 144, 41, 41, calc::Key::Div, "Divisé par", &TForm1::ButtonDivClick},
    {&TForm1::ButtonMult, "ButtonMult", 192, 192, 41, 41, calc::Key::Mult, "Multiplié par",
     &TForm1::ButtonMultClick},
    {&TForm1::ButtonMoins, "ButtonMoins", 192, 240, 41, 41, calc::Key::Moins, "Moins", &TForm1::ButtonMoinsClick},
    {&TForm1::ButtonPlus, "ButtonPlus", 192, 288, 41, 41, calc::Key::Plus, "Plus", &TForm1::ButtonPlusClick},
    {&TForm1::ButtonEfface, "ButtonEfface", 24, 88, 57, 41, calc::Key::Efface, "Effacer",
     &TForm1::ButtonEffaceClick},
    {&TForm1::CE, "CE", 88, 88, 57, 41, calc::Key::CE, "Effacer l'entrée", &TForm1::CEClick},
};

}  // namespace

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      engine_(SeparateurDecimal) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Calculatrice V2.2"));
    setWindowIcon(ApplicationIcon());

    SubstituteDesignFont();
    setFont(DesignFont(11, false));
    fontHeight_ = QFontMetrics(font()).height();

    PlaceWindow(this, QPoint(198, 114));
    resize(Scale(259), Scale(352));

    CreateLabels();
    CreateDisplay();
    CreateKeys();
    CreateMenu();
    FollowThePalette();
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The desktop's colours changed (a palette, a light or dark scheme).
    if (event->type() == QEvent::ApplicationPaletteChange) FollowThePalette();
    return handled;
}

void TForm1::FollowThePalette() {
    setPalette(FormPalette(QApplication::palette(this)));
    ButtonEfface->setPalette(ClearKeyPalette(palette()));
}

int TForm1::Scale(int value) const {
    return (value * fontHeight_ + kDesignHeight / 2) / kDesignHeight;
}

void TForm1::CreateLabels() {
    for (const DescriptionLabel& d : kLabels) {
        auto* label = new QLabel(QString::fromUtf8(d.caption), this);
        label->setObjectName(QString::fromLatin1(d.name));
        if (d.pixels != 0) label->setFont(DesignFont(d.pixels, true));
        label->setAutoFillBackground(true);
        label->move(Scale(d.left), Scale(d.top));
        label->adjustSize();
        this->*d.member = label;
    }
}

void TForm1::CreateDisplay() {
    EditChiffres = new DisplayEdit(this);
    EditChiffres->setObjectName(QStringLiteral("EditChiffres"));
    EditChiffres->setAccessibleName(QStringLiteral("Affichage"));
    // A keyboard for numbers, where the platform shows one on screen.
    EditChiffres->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    EditChiffres->setFont(DesignFont(24, true));
    // Its height follows its font: the line height and eight one-pixel borders.
    const int height = QFontMetrics(EditChiffres->font()).height() + 8;
    EditChiffres->setGeometry(Scale(16), Scale(32), Scale(225), height);
    // The engine writes into the field itself. Each change of its text runs
    // the engine's display check, EditChiffresChange, whose failure is shown
    // like any event's. The form holds the tie: the engine lets the field go
    // with the form.
    connection_ = engine_.Connect(*EditChiffres, ReportToErrorDisplay);
    connect(EditChiffres, &QLineEdit::textChanged, this,
            [this](const QString& text) { ShowValueChange(*EditChiffres, text); });
    auto* announcement = new DisplayAnnouncement(EditChiffres);
    connect(announcement, &DisplayAnnouncement::Announced, this,
            [](const QString& speech) { TellPage(speech, Urgency::Polite); });
}

void TForm1::CreateKeys() {
    for (const KeyDescription& d : kKeys) {
        auto* key = new KeyButton(QString::fromUtf8(calc::Caption(d.key)), this);
        key->setObjectName(QString::fromLatin1(d.name));
        key->setAccessibleName(QString::fromUtf8(d.accessibleName));
        key->setFont(DesignFont(19, true));
        key->setGeometry(Scale(d.left), Scale(d.top), Scale(d.width), Scale(d.height));
        ConnectGuarded(key, &QAbstractButton::clicked, this, d.handler);
        this->*d.member = key;
    }
}

void TForm1::CreateMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setFont(QApplication::font("QMenu"));
    proposde1 = new QAction(QStringLiteral("à propos de..."), PopupMenu1);
    proposde1->setObjectName(QStringLiteral("proposde1"));
    PopupMenu1->addAction(proposde1);
    ConnectGuarded(proposde1, &QAction::triggered, this, &TForm1::proposde1Click);
    // A screen reader was told the focus went into the menu: when it closes
    // with no box opening, it is told the focus is back on the control.
    TellFocusBackWhenMenuCloses(*PopupMenu1);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    PopupMenu1->popup(fromKeyboard ? mapToGlobal(QPoint(0, 0)) : event->globalPos());
    // As the platform's menus do, the item comes highlighted only for a menu
    // asked for from the keyboard, where Enter then chooses it; after a right
    // click it lights up when the pointer moves over it. A screen reader is
    // told the focus went into the menu, onto the item when it is lit.
    if (fromKeyboard) PopupMenu1->setActiveAction(proposde1);
    TellFocusIntoMenu(*PopupMenu1, fromKeyboard ? proposde1 : nullptr);
    event->accept();
}

void TForm1::Button9Click(QObject*) { Press(calc::Key::Nine); }
void TForm1::Button1Click(QObject*) { Press(calc::Key::One); }
void TForm1::Button0Click(QObject*) { Press(calc::Key::Zero); }
void TForm1::Button2Click(QObject*) { Press(calc::Key::Two); }
void TForm1::Button3Click(QObject*) { Press(calc::Key::Three); }
void TForm1::Button4Click(QObject*) { Press(calc::Key::Four); }
void TForm1::Button5Click(QObject*) { Press(calc::Key::Five); }
void TForm1::Button6Click(QObject*) { Press(calc::Key::Six); }
void TForm1::Button7Click(QObject*) { Press(calc::Key::Seven); }
void TForm1::Button8Click(QObject*) { Press(calc::Key::Eight); }
void TForm1::ButtonEffaceClick(QObject*) { Press(calc::Key::Efface); }
void TForm1::ButtonVirguleClick(QObject*) { Press(calc::Key::Virgule); }
void TForm1::ButtonPlusClick(QObject*) { Press(calc::Key::Plus); }
void TForm1::ButtonMoinsClick(QObject*) { Press(calc::Key::Moins); }
void TForm1::ButtonMultClick(QObject*) { Press(calc::Key::Mult); }
void TForm1::ButtonDivClick(QObject*) { Press(calc::Key::Div); }
void TForm1::ButtonResultatClick(QObject*) { Press(calc::Key::Resultat); }
void TForm1::CEClick(QObject*) { Press(calc::Key::CE); }

void TForm1::Press(calc::Key key) {
    engine_.SetDecimalSeparator(SeparateurDecimal);
    engine_.Press(key);
}

void TForm1::proposde1Click(QObject*) {
    Application->MessageBox(QString::fromUtf8(kAboutTextBeforeAddress) + QString::fromUtf8(kAuthorAddress) +
                                QString::fromUtf8(kAboutTextAfterAddress),
                            QString::fromUtf8(kAboutCaption), QMessageBox::Information);
}
