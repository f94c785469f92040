// The main window: the form class TForm1 and its one instance Form1. The form
// owns the engine, the calculator's state: its display is the form's field,
// and the engine lives exactly as long as the field it writes into.
#pragma once

#include <QWidget>

#include "calculatrice.h"

class DisplayEdit;
class KeyButton;
class QAction;
class QLabel;
class QMenu;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window from its description: the window's properties, then
    // every component in creation order, each event bound to its handler.
    TForm1();

    // The components, in the order the form declares them.
    KeyButton* Button1 = nullptr;
    KeyButton* Button2 = nullptr;
    KeyButton* Button3 = nullptr;
    KeyButton* Button4 = nullptr;
    KeyButton* Button5 = nullptr;
    KeyButton* Button6 = nullptr;
    KeyButton* Button7 = nullptr;
    KeyButton* Button8 = nullptr;
    KeyButton* Button9 = nullptr;
    KeyButton* Button0 = nullptr;
    KeyButton* ButtonVirgule = nullptr;
    KeyButton* ButtonResultat = nullptr;
    KeyButton* ButtonDiv = nullptr;
    KeyButton* ButtonMult = nullptr;
    KeyButton* ButtonMoins = nullptr;
    KeyButton* ButtonPlus = nullptr;
    KeyButton* ButtonEfface = nullptr;
    DisplayEdit* EditChiffres = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    KeyButton* CE = nullptr;
    QLabel* Label3 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* proposde1 = nullptr;

    // The window font's measured height, against the 13 pixels the layout
    // was designed for.
    int FontHeight() const { return fontHeight_; }
    // A designed position or size at this run's scale.
    int Scale(int value) const;

    // The calculator's state (Nombre1, Nombre2, Operateur, ResultatAffiche)
    // and its keys, as the handlers left them.
    const calc::Calculatrice& Engine() const { return engine_; }

public Q_SLOTS:
    // The handlers, in the order the form declares them. None uses its sender.
    // The display's change runs the engine's own check, EditChiffresChange
    // (bound in CreateDisplay), so that no handler of the form stands between.
    void Button9Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button0Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void ButtonEffaceClick(QObject* Sender);
    void ButtonVirguleClick(QObject* Sender);
    void ButtonPlusClick(QObject* Sender);
    void ButtonMoinsClick(QObject* Sender);
    void ButtonMultClick(QObject* Sender);
    void ButtonDivClick(QObject* Sender);
    void ButtonResultatClick(QObject* Sender);
    void CEClick(QObject* Sender);
    void proposde1Click(QObject* Sender);

protected:
    // PopupMenu1 is the window's menu: it opens for the window itself, its
    // labels and its keys (which pass the request on), at the pointer, or at
    // the client area's top-left corner when asked for from the keyboard.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateLabels();
    void CreateDisplay();
    void CreateKeys();
    void CreateMenu();
    // Takes the window's colours, and those of "Clear", from the
    // application's palette: at creation and whenever the desktop's colours
    // change.
    void FollowThePalette();
    // Every key's handler: the engine is given the separator the run-time
    // keeps up to date, then the key.
    void Press(calc::Key key);

    int fontHeight_ = 13;
    // Its display is EditChiffres, bound when the form creates the field;
    // the tie goes first, while the field still stands.
    calc::Calculatrice engine_;
    calc::Calculatrice::Connection connection_;
};

extern TForm1* Form1;
