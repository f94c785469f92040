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

// Lets Qt::Key be stored as a test table value: arrowsMoveBetweenKeys_data adds a column of it and
// QFETCH reads it back.
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// Sends the key to the window rather than to a chosen control, so Qt itself picks the receiver
// from the current focus. The focus tests rely on this: a key sent straight to a widget would skip
// that choice. Form1 must already have its native window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form1->windowHandle(), key, modifiers);
}

// An empty string means that no control has the focus, which is also what it gives while none of
// the program's windows is active.
QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w->objectName() : QString();
}

// Counts clicks on every key of the window.
class ClickCounter {
public:
    // Counting starts here, so a test builds the counter after its own preparatory clicks:
    // aFocusedKeyTakesOnlyItsOwnKeys clicks 7 first and still expects a total of 0.
    ClickCounter() {
        for (KeyButton* t : Form1->findChildren<KeyButton*>())
            spies_.push_back(std::make_unique<QSignalSpy>(t, &QAbstractButton::clicked));
    }
    int Total() const {
        int n = 0;
        for (const auto& s : spies_) n += static_cast<int>(s->count());
        return n;
    }

private:
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

// Popups can be stacked and activePopupWidget gives the top one, so closing goes on until none is
// left. With no menu open it does nothing.
void CloseMenus() {
    while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

// Object names in tab order, the display first. The order is a ring: after CE comes EditChiffres
// again.
const QStringList kOrder = {"EditChiffres", "Button1",       "Button2",        "Button3",
                            "Button4",      "Button5",       "Button6",        "Button7",
                            "Button8",      "Button9",       "Button0",        "ButtonVirgule",
                            "ButtonResultat", "ButtonDiv",   "ButtonMult",     "ButtonMoins",
                            "ButtonPlus",   "ButtonEfface",  "CE"};

}  // namespace

class TestKeyboardMouse : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, and skips
    // the test body if this check fails.
    void init() { QVERIFY(NewForm()); }
    // Runs even when a check has left a test early, so a menu or a callback may still be in place.
    // The callback must go because the one in aboutWithEitherButton refers to that test's local
    // variables. The last check fails a test that left a message box unaccounted for.
    void cleanup() {
        CloseMenus();
        Observer::Instance().whileBoxOpen = nullptr;
        QCOMPARE(BoxTexts(), QStringList());
    }

    void tabGoesAllTheWayRound() {
        QCOMPARE(FocusName(), QStringLiteral("EditChiffres"));
        QStringList sightings;
        for (qsizetype i = 0; i < kOrder.size(); ++i) {
            Press(Qt::Key_Tab);
            sightings.append(FocusName());
        }
        // The focus is noted after each Tab, so the first name seen is Button1 and the nineteenth
        // is the display again: kOrder turned by one place.
        QCOMPARE(sightings, kOrder.mid(1) + QStringList{kOrder.first()});

        QStringList backward;
        for (qsizetype i = 0; i < kOrder.size(); ++i) {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.append(FocusName());
        }
        // Going backward from the display, the first stop is CE and the last is the display, so
        // the plain reversal fits without turning the list.
        QStringList expected = kOrder;
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(backward, expected);
    }

    void arrowsMoveBetweenKeys_data() {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<Qt::Key>("arrow");
        QTest::addColumn<QString>("destination");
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

    // The window's focus is the only thing checked here. For the rows starting in the display, an
    // unchanged name means the field kept the arrow for itself.
    void arrowsMoveBetweenKeys() {
        QFETCH(QString, origin);
        QFETCH(Qt::Key, arrow);
        QFETCH(QString, destination);
        Form1->EditChiffres->Write("12");
        Form1->findChild<QWidget*>(origin)->setFocus();
        Press(arrow);
        QCOMPARE(FocusName(), destination);
    }

    void spaceAndEnterRepeatTheClickedKey() {
        Click(Key("7"));
        QCOMPARE(FocusName(), QStringLiteral("Button7"));
        Press(Qt::Key_Space);
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter);
        QCOMPARE(ShownText(), QStringLiteral("7777"));
        Press(Qt::Key_Escape);
        QCOMPARE(ShownText(), QStringLiteral("7777"));
        QCOMPARE(FocusName(), QStringLiteral("Button7"));

        // The focus is now on the = key, so Return and Space repeat the last addition: 7777 + 1 =
        // 7778, then 7779, then 7780. Had the focus stayed on 7, a digit would have been entered
        // instead.
        PressKeys("[+][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("7778"));
        Press(Qt::Key_Return);
        QCOMPARE(ShownText(), QStringLiteral("7779"));
        Press(Qt::Key_Space);
        QCOMPARE(ShownText(), QStringLiteral("7780"));
    }

    void aFocusedKeyTakesOnlyItsOwnKeys() {
        // No shortcut of the window's own: a digit typed on a focused key does nothing.
        Click(Key("7"));
        ClickCounter clicks;
        Press(Qt::Key_5);
        Press(Qt::Key_Plus);
        Press(Qt::Key_Equal);
        QCOMPARE(clicks.Total(), 0);
        QCOMPARE(ShownText(), QStringLiteral("7"));
    }

    void enterAndEscapeInDisplayClickNothing() {
        PressKeys("[1][2]");
        Form1->EditChiffres->setFocus();
        ClickCounter clicks;
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) Press(k);
        QCOMPARE(clicks.Total(), 0);
        QCOMPARE(ShownText(), QStringLiteral("12"));
        QCOMPARE(Form1->Engine().ResultatAffiche, 0);
        QCOMPARE(FocusName(), QStringLiteral("EditChiffres"));
    }

    void rightClickOpensMenuAtPointer_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("point");  // in the target; null: its middle
        QTest::newRow("background") << "Form1" << QPoint(4, 340);
        QTest::newRow("Label1") << "Label1" << QPoint();
        QTest::newRow("Label3") << "Label3" << QPoint();
        QTest::newRow("key 7") << "Button7" << QPoint();
        // A point away from the middle shows that the menu follows the pointer, not the control.
        QTest::newRow("key =") << "ButtonResultat" << QPoint(3, 5);
        QTest::newRow("key Clear") << "ButtonEfface" << QPoint();
    }

    void rightClickOpensMenuAtPointer() {
        QFETCH(QString, target);
        QFETCH(QPoint, point);
        // findChild looks only among the descendants, so the form itself has to be picked by hand.
        QWidget* w = target == QLatin1String("Form1") ? Form1 : Form1->findChild<QWidget*>(target);
        // A null QPoint equals (0, 0), so a row cannot ask for a control's very corner.
        if (point.isNull()) point = w->rect().center();
        ClickAt(w, point, Qt::RightButton);
        WAIT_UNTIL(Form1->PopupMenu1->isVisible());
        // A popup's position is in screen coordinates, hence the conversion of the clicked point.
        QCOMPARE(Form1->PopupMenu1->pos(), w->mapToGlobal(point));
        // A right click does not take the focus from the display.
        QCOMPARE(FocusName(), QStringLiteral("EditChiffres"));
        // No item is lit: Enter lights it and chooses nothing.
        QCOMPARE(Form1->PopupMenu1->activeAction(), nullptr);
        QTest::keyClick(Form1->PopupMenu1, Qt::Key_Return);
        QVERIFY(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->activeAction(), Form1->proposde1);
        // An empty list shows that the Return above only lit the item: no about box came up.
        QVERIFY(Observer::Instance().Take().isEmpty());
        // Escape closes it with no effect.
        QTest::keyClick(Form1->PopupMenu1, Qt::Key_Escape);
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void rightClickOnDisplay() {
        // The focus starts on a key so that the last check proves the right click moved it to the
        // display, unlike a right click on a key.
        Key("4")->setFocus();
        Click(Form1->EditChiffres, Qt::RightButton);
        WAIT_UNTIL(QApplication::activePopupWidget() != nullptr);
        // Qt gives this object name to the standard editing menu of a QLineEdit.
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("qt_edit_menu"));
        QVERIFY(!Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->EditChiffres, QApplication::focusWidget());
    }

    void menuRequestedFromTheKeyboard() {
        // A request from the keyboard has no pointer position, so the menu is expected at the top
        // left of the form's client area, whichever key has the focus.
        const QPoint corner = Form1->mapToGlobal(QPoint(0, 0));
        // Shift+F10 on a key.
        Click(Key("8"));
        Press(Qt::Key_F10, Qt::ShiftModifier);
        WAIT_UNTIL(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->pos(), corner);
        // From the keyboard it opens on its item, which Enter chooses.
        QCOMPARE(Form1->PopupMenu1->activeAction(), Form1->proposde1);
        QTest::keyClick(Form1->PopupMenu1, Qt::Key_Return);
        const QList<SeenBox> boxes = Observer::Instance().Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("À propos de..."));
        // The menu must be closed before the next request, or the wait for it to be visible could
        // be satisfied by the earlier opening.
        CloseMenus();

        // The menu key: the platform turns it into a keyboard context menu
        // request to the focused control, which the key passes on.
        Key("x")->setFocus();
        // The event carries a position inside the key, (5, 5), yet the menu is still expected at
        // the form's corner: the position of a keyboard request is not used.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  Key("x")->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Key("x"), &request);
        WAIT_UNTIL(Form1->PopupMenu1->isVisible());
        QCOMPARE(Form1->PopupMenu1->pos(), corner);
        CloseMenus();

        // Shift+F10 in the display opens the display's own menu.
        Form1->EditChiffres->setFocus();
        Press(Qt::Key_F10, Qt::ShiftModifier);
        WAIT_UNTIL(QApplication::activePopupWidget() != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("qt_edit_menu"));
        QVERIFY(!Form1->PopupMenu1->isVisible());
    }

    void aboutWithEitherButton_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left button") << Qt::LeftButton;
        QTest::newRow("right button") << Qt::RightButton;
    }

    void aboutWithEitherButton() {
        QFETCH(Qt::MouseButton, button);
        // Leaves an addition half entered: 12 and + in the engine, 35 in the display, the focus on
        // key 5. The end of the test checks that the box disturbed none of it.
        PressKeys("[1][2][+][3]");
        Click(Key("5"));
        const double nombre1 = Form1->Engine().Nombre1;
        const double nombre2 = Form1->Engine().Nombre2;

        // The callback only records what it sees, since a failing QVERIFY inside it would return
        // from the lambda and not from the test. As disabled starts false, the test also fails if
        // the callback never runs.
        bool disabled = false;
        bool clicked = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog&) {
            disabled = !Form1->isEnabled();
            // Clicks on the keys do nothing while the box is open.
            QTest::mouseClick(Key("9"), Qt::LeftButton);
            // Had the click on 9 gone through, the display would read 359.
            clicked = ShownText() != QStringLiteral("35");
        };
        ClickAt(Key("2"), QPoint(4, 4), Qt::RightButton);
        WAIT_UNTIL(Form1->PopupMenu1->isVisible());
        QMenu* menu = Form1->PopupMenu1;
        // The click goes to the menu's own window, at the middle of the item. The box is looked
        // for right after this call, with no wait, so it must have opened by the time the call
        // returns.
        QTest::mouseClick(menu->windowHandle(), button, {},
                          menu->actionGeometry(Form1->proposde1).center());

        const QList<SeenBox> boxes = Observer::Instance().Take();
        QCOMPARE(boxes.size(), 1);
        const SeenBox& b = boxes.first();
        QCOMPARE(b.title, QStringLiteral("À propos de..."));
        QCOMPARE(b.text, QStringLiteral("Un programme de Zelvor    ") +
                              QString::fromUtf8(kAuthorAddress) + QStringLiteral(" "));
        QCOMPARE(b.icon, QMessageBox::Information);
        QCOMPARE(b.buttons.size(), 1);
        // Button texts may carry an & marking the shortcut letter, which is removed before
        // comparing.
        QCOMPARE(QString(b.buttons.first()).remove(u'&'), QStringLiteral("OK"));
        QVERIFY(disabled);
        QVERIFY(!clicked);

        // Nothing else changed, and the window is back in charge.
        QVERIFY(Form1->isEnabled());
        // Activation comes back from the window system in its own time, and focusWidget stays null
        // until then, so the focus check below has to follow this wait.
        WAIT_UNTIL_EQUAL(QApplication::activeWindow(), Form1);
        QCOMPARE(FocusName(), QStringLiteral("Button5"));
        QCOMPARE(ShownText(), QStringLiteral("35"));
        QCOMPARE(Form1->Engine().Nombre1, nombre1);
        QCOMPARE(Form1->Engine().Nombre2, nombre2);
        QCOMPARE(QString::fromStdString(Form1->Engine().Operateur), QStringLiteral("+"));
        PressKeys("[=]");
        // 12 + 35 = 47: the pending addition went through the box intact.
        QCOMPARE(ShownText(), QStringLiteral("47"));
    }
};

// The moc include has to stay below, because a class with Q_OBJECT declared in a .cpp file needs
// its generated code in the same file.
CALC_UI_TEST_MAIN(TestKeyboardMouse)
#include "test_keyboard_mouse.moc"
