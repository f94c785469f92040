// A long stream of random user actions on the real window: clicks on the
// keys, right clicks everywhere and whatever menu they open, the about box,
// typing and pasting any character into the display, Tab, Shift+Tab, the
// arrows, Enter and Space. Every box that opens is closed. After each action
// the window must be usable again and the calculator exactly where the
// engine says that action leaves it; at the end [Clear][1][+][1][=] shows 2.
//
// The stream is fixed by its seed, printed at the start; CALC_MONKEY_SEED
// and CALC_MONKEY_ACTIONS replay another one or a longer one.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "AuthorUrl.h"
#include "Watchdog.h"
#include "DisplayEdit.h"
#include "EngineState.h"
#include "KeyButton.h"
#include "MessageDialog.h"
#include "UserInput.h"
#include "UiTestMain.h"
#include "Unit1.h"
#include "Windows1252Text.h"
#include "fpu.h"
#include "windows1252.h"

namespace {

constexpr std::uint64_t kDefaultSeed = 20240605;
// An action is one gesture of the stream, such as a whole text typed into the display, not one key
// press.
constexpr long kDefaultActions = 5000;

// An unset or empty variable gives byDefault, and text that is no number stops the test through
// qFatal rather than quietly running another stream. Base 0 follows the C prefixes, so 0x10 reads
// as 16 and 010 as 8.
std::uint64_t NumberFromEnvironment(const char* name, std::uint64_t byDefault) {
    const QByteArray value = qgetenv(name);
    if (value.isEmpty()) return byDefault;
    bool ok = false;
    const qulonglong n = value.toULongLong(&ok, 0);
    if (!ok) qFatal("%s=%s is not a number", name, value.constData());
    return n;
}

// The pieces random texts are made of: what a number is made of, what
// comes near it, and what no number holds.
const QStringList kDigits = {"0", "1", "7", "42", "00", "1,5", "0,1", "3", "25", "9999999999999999999",
                               ","};
// OneOf picks by position, modulo the size of the list. Adding, removing or reordering entries
// here or in kDigits therefore changes the texts a given seed produces, and an old failure no
// longer replays from its seed.
const QStringList kChunks = {
    // Number syntax, and its neighbours.
    "0", "1", "7", "42", "00", "1,5", "0,1", "-3", "+2", ",", ",,", ".", "E", "e", "E+", "E-", "1E300",
    "1E30", "1E400", "1E4933", "1E-400", "1E-5000", "9999999999999999999", "-", "+",
    // Blanks.
    " ", "  ", "\t", QString(QChar(0xA0)),
    // Letters, and the display check's texts.
    "A", "z", "x", "abc", "A..Z", "a..z", "A.", "..", "Z", "Math. error", "Text error", "NaN", "INF",
    // Accented and other Windows-1252 characters.
    "é", "à", "À", "ç", "€", "œ", "Ÿ", "ÿ", "½", "«", "»",
    // Characters Windows-1252 lacks.
    "Ā", "中", "ж", "\u2028", "\uFFFD", QString::fromUcs4(U"\U0001F600"), QString(QChar(0xD800)),
    // Control characters, NUL and the five bytes Windows-1252 leaves undefined.
    QString(QChar(0)), "\x01", "\x08", "\n", "\r", "\x1B", "\x7F", QString(QChar(0x81)), QString(QChar(0x8D)),
    QString(QChar(0x8F)), QString(QChar(0x90)), QString(QChar(0x9D)), QString(QChar(0x85))};

// Check compares all three fields for exact equality with the box seen, trailing spaces of the
// text included.
struct ExpectedBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// What an action should leave. Unset parts are not checked (the keys'
// focus, an undo's text); the invariants always are.
struct Expectation {
    // Compared with the whole EngineState after the action, so the display text it holds must
    // match too.
    std::optional<EngineState> state;                  // exactly this
    // For edits of the display, where the text may change but the engine's own values may not.
    bool valuesKept = false;                     // the four values as before
    // Matching one entry of the list is enough.
    std::optional<QStringList> possibleDisplays;  // the display as shown
    // In the order they open. Unlike the optional parts this is checked even when left empty: an
    // empty list means that no box may open.
    QList<ExpectedBox> boxes;
    // Null accepts whichever tab stop has the focus, but the focus must still be on one of them.
    QWidget* focus = nullptr;
};

// What one box looked like while it was open.
struct WhileBoxOpen {
    // Filled by the observer's hook with positional braces, so the order of these fields matters.
    bool windowDisabled;
    bool defaultEnvironment;
    EngineState state;
};

// Each action draws its details, names itself through Start, sends the input and returns an
// Expectation that Check compares with the window. Predictions that read the display's caret or
// selection are made between the preparatory clicks and the input they predict. All random choices
// come from one generator, so one more or one fewer draw anywhere shifts the rest of the stream.
class Monkey {
public:
    // Form1 must already exist, since its widgets are stored here as plain pointers.
    Monkey(std::uint64_t seed, Watchdog& watchdog) : seed_(seed), random_(seed), watchdog_(watchdog) {
        // The display has to stay first: the key pickers use order_.at(1 + ...) to skip it, and
        // cast or treat what they get as a key. The order must also follow the window's real tab
        // order, because Next predicts focus moves from it.
        order_ = {Form1->EditChiffres,   Form1->Button1,      Form1->Button2,    Form1->Button3,
                  Form1->Button4,        Form1->Button5,      Form1->Button6,    Form1->Button7,
                  Form1->Button8,        Form1->Button9,      Form1->Button0,    Form1->ButtonVirgule,
                  Form1->ButtonResultat, Form1->ButtonDiv,    Form1->ButtonMult, Form1->ButtonMoins,
                  Form1->ButtonPlus,     Form1->ButtonEfface, Form1->CE};
        // Runs while a box is still open, the one moment when the disabled window and the reset
        // floating-point environment can be observed. Check reads these records once the action is
        // over.
        Observer::Instance().whileBoxOpen = [this](MessageDialog&) {
            whileBoxOpen_.append({!Form1->isEnabled(), calc::FloatingPointEnvironmentIsDefault(), CurrentState()});
        };
    }
    // The hook captures this, so it must not outlive the object.
    ~Monkey() { Observer::Instance().whileBoxOpen = nullptr; }

    // One random action, then its checks. Empty when all held.
    QString OneAction(long actionNumber) {
        actionNumber_ = actionNumber;
        // State and focus are taken before any input: the predictions start from them, and Check
        // compares against them.
        before_ = CurrentState();
        focusBefore_ = QApplication::focusWidget();
        whileBoxOpen_.clear();
        // The result is dropped on purpose, so that boxes recorded earlier are not counted against
        // this action.
        Observer::Instance().Take();

        failure_.clear();

        // The draw is 0 to 99 and the bounds below are cumulative, so the shares are 44, 8, 10,
        // 10, 7, 3, 9 and 9 percent. A draw of 80, for example, fails the test for 79, passes the
        // one for 82 and erases in the display.
        const int draw = Integer(100);
        Expectation expectation;
        if (draw < 44)
            expectation = ClickAKey();
        else if (draw < 52)
            expectation = EnterOrSpace();
        else if (draw < 62)
            expectation = TabOrArrow();
        else if (draw < 72)
            expectation = TypeInTheDisplay();
        else if (draw < 79)
            expectation = PasteIntoDisplay();
        else if (draw < 82)
            expectation = EraseInDisplay();
        else if (draw < 91)
            expectation = WindowMenu();
        else
            expectation = DisplayMenu();
        const QString problem = Check(expectation);
        // Closes the Begin made by Start inside the action. Coming after Check, it keeps the
        // checks under the watchdog as well.
        watchdog_.End();
        return problem.isEmpty() ? QString() : problem + QStringLiteral("\n") + Context();
    }

    // Gives what a replay needs: the same seed with at least this many actions goes through the
    // same draws up to the failing one.
    QString Context() const {
        QString text = QStringLiteral("seed %1 (CALC_MONKEY_SEED), action %2; the last actions:")
                            .arg(seed_)
                            .arg(actionNumber_);
        for (const QString& d : lastSteps_) text += QStringLiteral("\n  ") + d;
        return text;
    }

    // Each action calls Start once, so the counts by kind add up to the number of actions run.
    void Summary() const {
        QString text = QStringLiteral("monkey: actions by kind:");
        for (const auto& [kind, n] : byKind_) text += QStringLiteral(" %1 %2;").arg(kind).arg(n);
        qInfo("%s", qPrintable(text));
        // These three count the boxes the predictions called for. The totals on the next line come
        // from the states Check observed.
        qInfo("monkey: %ld conversion error boxes, %ld floating-point error boxes, %ld about boxes",
              conversionBoxes_, floatingPointBoxes_, aboutBoxes_);
        qInfo("monkey: %ld results shown, %ld times \"Math. error\", %ld times \"Text error\"", results_,
              mathError_, textError_);
    }

private:
    // Returns 0 to n - 1; n must be positive, as zero would divide by zero. The sequence of
    // mt19937_64 is fixed by the C++ standard and the modulo adds nothing that depends on the
    // library, which a standard distribution would.
    int Integer(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    // With 12, the draws 0 to 11 out of 0 to 99 give true.
    bool CoinFlip(int percent) { return Integer(100) < percent; }

    template <class T>
    const T& OneOf(const QList<T>& list) {
        // The list must not be empty. The result refers into the list, so with a temporary list it
        // has to be copied within the same expression, as the callers do with their widget
        // pointers.
        return list.at(Integer(static_cast<int>(list.size())));
    }

    QPoint PointIn(const QWidget* w) {
        // Leaves out the outermost pixels: for a width of 30 the draw is 0 to 27 and x runs from 1
        // to 28, inside 0 to 29. The max keeps Integer's argument positive for a tiny widget.
        // Braces evaluate left to right, so x is drawn before y.
        return {1 + Integer(std::max(1, w->width() - 2)), 1 + Integer(std::max(1, w->height() - 2))};
    }

    QPoint BackgroundPoint() {
        // Draws again until the point falls on no child widget, so the loop needs some part of the
        // window to be left uncovered.
        for (;;) {
            const QPoint p(Integer(Form1->width()), Integer(Form1->height()));
            if (Form1->childAt(p) == nullptr) return p;
        }
    }

    // Half of them numbers, so that the keys after them have something to
    // work with; the rest anything.
    QString RandomText() {
        QString text;
        if (CoinFlip(50)) {
            if (CoinFlip(20)) text += u'-';
            text += OneOf(kDigits);
            // The exponent runs from -350 to 349. A text from this branch can look like -42E-17,
            // or be a lone comma, which kDigits also holds.
            if (CoinFlip(20)) text += QStringLiteral("E%1").arg(Integer(700) - 350);
            return text;
        }
        const int chunks = 1 + Integer(6);
        for (int i = 0; i < chunks; ++i) text += OneOf(kChunks);
        // Now and then a long one.
        if (CoinFlip(2)) text += QString(1 + Integer(3000), QChar(u'0' + Integer(10)));
        return text;
    }

    // Names the action to the watchdog and to the history.
    void Start(const QString& kind, const QString& description) {
        ++byKind_[kind];
        // The description and the state go in through one call of arg, so a percent sign followed
        // by a digit inside a typed text is not taken for a placeholder.
        const QString line =
            QStringLiteral("#%1 %2, from %3").arg(actionNumber_).arg(description, Describe(before_));
        lastSteps_.push_back(line);
        if (lastSteps_.size() > 12) lastSteps_.pop_front();
        // Must come before the action's input, or a hang would be reported under the wrong action.
        // The line is already in lastSteps_, so the context passed along includes it.
        watchdog_.Begin(line.toStdString(), Context().toStdString());
    }

    // w must be in order_, since the -1 indexOf gives for a stranger would be used as a position.
    // The second modulo handles going below zero: from the display, i is 0 and step -1, -1 % 19
    // stays -1 in C++, and adding 19 gives 18, the last stop, CE.
    QWidget* Next(QWidget* w, int step) const {
        const auto i = order_.indexOf(w);
        const auto n = order_.size();
        return order_.at(((i + step) % n + n) % n);
    }

    // What the display's field does with a text entered at its caret: it
    // shows what the engine reads, a character outside Windows-1252 as '?'.
    // What a paste inserts: its text up to the first line break, as the
    // platform's one-line fields take it.
    static QString FirstLine(const QString& pasted) {
        // A text that starts with a break gives an empty string. Other separators, such as the
        // U+2028 among the chunks, do not cut the text.
        for (qsizetype i = 0; i < pasted.size(); ++i)
            if (pasted[i] == u'\n' || pasted[i] == u'\r') return pasted.left(i);
        return pasted;
    }

    // Reads the live field, so it must be called after any click or Ctrl+A and before the input
    // itself. With "125" shown and the caret after the 1, entering "E" gives "1E25". With a
    // selection the entry replaces it, and an empty entry then simply deletes it.
    static QString AfterInserting(const QString& entry) {
        const DisplayEdit* field = Form1->EditChiffres;
        const QString text = field->text();
        qsizetype start = field->cursorPosition();
        qsizetype ending = start;
        // Without a selection selectionStart returns -1, so the caret position has to serve for
        // both ends.
        if (field->hasSelectedText()) {
            start = field->selectionStart();
            ending = field->selectionEnd();
        }
        const QString edited = text.left(start) + entry + text.mid(ending);
        return FromWindows1252(calc::Utf8ToWindows1252(edited.toStdString()));
    }

    Expectation ForAKey(KeyButton* key, QWidget* focus) {
        // Predicts from before_, so nothing that changes the calculator may have been sent since
        // the action began.
        const Prediction p = Predict(before_, key->text());
        Expectation a;
        a.state = p.after;
        if (p.box) {
            a.boxes.append({Application->Title(), *p.box, QMessageBox::Critical});
            // A box text that opens with a single quote is counted as a conversion error, any
            // other as a floating-point error.
            ++(p.box->startsWith(u'\'') ? conversionBoxes_ : floatingPointBoxes_);
        }
        a.focus = focus;
        return a;
    }

    // The strictest expectation: values and display text as they were, and no box.
    Expectation Unchanged(QWidget* focus) {
        Expectation a;
        a.state = before_;
        a.focus = focus;
        return a;
    }

    Expectation ClickAKey() {
        // Users clear after a mistake more often than chance would.
        QWidget* chosen = CoinFlip(12) ? OneOf(QList<QWidget*>{Form1->CE, Form1->ButtonEfface})
                                          : order_.at(1 + Integer(static_cast<int>(order_.size()) - 1));
        // The cast is unchecked and relies on all the entries of order_ after the first being
        // KeyButtons.
        auto* key = static_cast<KeyButton*>(chosen);
        const QPoint p = PointIn(key);
        Start("left click",
                  QStringLiteral("left click on [%1] at (%2,%3)").arg(key->text()).arg(p.x()).arg(p.y()));
        // Predicted before the click is sent. The clicked key is also where the focus should end.
        const Expectation a = ForAKey(key, key);
        ClickAt(key, p);
        return a;
    }

    Expectation EnterOrSpace() {
        const QList<Qt::Key> keys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
        const Qt::Key k = OneOf(keys);
        const QString name = k == Qt::Key_Space ? "Space" : k == Qt::Key_Enter ? "keypad Enter" : "Enter";
        // focusBefore_ is used without a null test. Check fails an action that leaves the focus
        // off the tab stops, and the test ends at the first failure, so the next action starts on
        // one of them.
        Start("Enter/Space", QStringLiteral("%1 on %2").arg(name, focusBefore_->objectName()));
        Expectation a;
        // On a key, all three keys should do what a click does. In the display Space is a typed
        // character, and either Enter should change nothing at all.
        if (auto* key = qobject_cast<KeyButton*>(focusBefore_)) {
            a = ForAKey(key, key);
        } else if (k == Qt::Key_Space) {
            a.valuesKept = true;
            a.possibleDisplays = QStringList{AfterValidation(AfterInserting(" "))};
            a.focus = focusBefore_;
        } else {
            a = Unchanged(focusBefore_);
        }
        Press(k);
        return a;
    }

    Expectation TabOrArrow() {
        struct Move {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* name;
            int step;  // along the tab order
        };
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so sending Key_Tab with
        // Shift would not be the same event.
        const QList<Move> moves = {{Qt::Key_Tab, Qt::NoModifier, "Tab", 1},
                                                 {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", -1},
                                                 {Qt::Key_Right, Qt::NoModifier, "Right", 1},
                                                 {Qt::Key_Down, Qt::NoModifier, "Down", 1},
                                                 {Qt::Key_Left, Qt::NoModifier, "Left", -1},
                                                 {Qt::Key_Up, Qt::NoModifier, "Up", -1}};
        const Move d = OneOf(moves);
        const bool arrow = d.key != Qt::Key_Tab && d.key != Qt::Key_Backtab;
        Start(arrow ? "arrow" : "Tab",
                  QStringLiteral("%1 on %2").arg(QLatin1String(d.name), focusBefore_->objectName()));
        // In the display the arrows move the caret, not the focus.
        QWidget* expected =
            arrow && focusBefore_ == Form1->EditChiffres ? focusBefore_ : Next(focusBefore_, d.step);
        Press(d.key, d.modifiers);
        return Unchanged(expected);
    }

    // A left click into the display puts the caret where it falls.
    void EnterDisplay() {
        // The click also drops a selection and moves the caret, so AfterInserting gives the right
        // answer only when called after it.
        const QPoint p = PointIn(Form1->EditChiffres);
        ClickAt(Form1->EditChiffres, p);
    }

    Expectation TypeInTheDisplay() {
        // Typing is checked character by character, so the text is kept short. The limit counts
        // UTF-16 units and can cut a surrogate pair in two.
        const QString text = RandomText().left(40);
        Start("typing", QStringLiteral("typing \"%1\" into the display").arg(Readable(text)));
        EnterDisplay();
        // With everything selected, the first character typed replaces the whole text.
        if (CoinFlip(50)) Press(Qt::Key_A, Qt::ControlModifier);
        // Each prediction starts from what the field shows at that moment, so it has to be rebuilt
        // for each character before that character is sent.
        for (const QString& c : Characters(text)) {
            // What a keyboard cannot print may be refused by the field, but
            // then as a whole: nothing else of the text may change.
            QStringList possibles{AfterValidation(AfterInserting(c))};
            // A piece of two units is a surrogate pair, joined here into one code point because
            // isPrint must judge the whole character.
            const char32_t point = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
            const bool printable = QChar::isPrint(point);
            if (!printable) possibles.append(Form1->EditChiffres->text());
            TypeCharacters(c);
            if (!possibles.contains(Form1->EditChiffres->text())) {
                failure_ = QStringLiteral("typing \"%1\": the display shows \"%2\", expected \"%3\"")
                             .arg(Readable(c), Readable(Form1->EditChiffres->text()),
                                  Readable(possibles.join("\" or \"")));
                // Stops at the first mismatch; Check reports failure_ afterwards.
                break;
            }
        }
        // possibleDisplays stays unset because the loop has already compared the text after each
        // character.
        Expectation a;
        a.valuesKept = true;
        a.focus = Form1->EditChiffres;
        return a;
    }

    Expectation PasteIntoDisplay() {
        const QString text = RandomText();
        const bool intoDisplay = !CoinFlip(15);
        const bool replaceAll = CoinFlip(40);
        const bool byShiftInsert = CoinFlip(25);
        Start("paste",
                  QStringLiteral("pasting \"%1\"%2%3%4")
                      .arg(Readable(text), intoDisplay ? " into the display" : " where the focus is",
                           replaceAll ? " over all of it" : "",
                           byShiftInsert ? " with Shift+Insert" : " with Ctrl+V"));
        if (intoDisplay) EnterDisplay();
        if (replaceAll) Press(Qt::Key_A, Qt::ControlModifier);
        Expectation a;
        // Asks for the real focus instead of using intoDisplay: a paste "where the focus is" can
        // still go to the display if an earlier action left the focus there. On a key the paste
        // should do nothing.
        if (QApplication::focusWidget() == Form1->EditChiffres) {
            a.valuesKept = true;
            // The caret and selection are final here, and the paste has not been sent yet.
            a.possibleDisplays = QStringList{AfterValidation(AfterInserting(FirstLine(text)))};
            a.focus = Form1->EditChiffres;
        } else {
            a = Unchanged(focusBefore_);
        }
        QGuiApplication::clipboard()->setText(text);
        if (byShiftInsert)
            Press(Qt::Key_Insert, Qt::ShiftModifier);
        else
            Press(Qt::Key_V, Qt::ControlModifier);
        return a;
    }

    // The resulting text is not predicted. The engine's values must stay, the focus must be in the
    // display, and the general invariants still apply.
    Expectation EraseInDisplay() {
        const bool backward = CoinFlip(50);
        Start("erase", backward ? "Backspace in the display" : "Delete in the display");
        EnterDisplay();
        Press(backward ? Qt::Key_Backspace : Qt::Key_Delete);
        Expectation a;
        a.valuesKept = true;
        a.focus = Form1->EditChiffres;
        return a;
    }

    // A right click on the background, a label or a key opens the window's
    // menu at the pointer; then the about item, Escape or a click elsewhere.
    Expectation WindowMenu() {
        QWidget* target = nullptr;
        QPoint p;
        switch (Integer(3)) {
            case 0:
                target = Form1;
                p = BackgroundPoint();
                break;
            case 1:
                target = OneOf(QList<QWidget*>{Form1->Label1, Form1->Label2, Form1->Label3});
                p = PointIn(target);
                break;
            default:
                target = order_.at(1 + Integer(static_cast<int>(order_.size()) - 1));
                p = PointIn(target);
                break;
        }
        // From a focused key, Shift+F10 asks for the same menu, at the
        // client area's corner.
        const bool byKeyboard = qobject_cast<KeyButton*>(focusBefore_) != nullptr && CoinFlip(20);
        const QStringList endings = {"Escape", "a left click on the background", "the about item, left button",
                                  "the about item, right button", "the about item from the keyboard"};
        // Endings 2, 3 and 4 choose the about item, so three times out of five an about box is
        // expected; the tests on this number below depend on the order of the list.
        const int ending = Integer(static_cast<int>(endings.size()));
        const QString opening =
            byKeyboard ? QStringLiteral("Shift+F10 on %1").arg(focusBefore_->objectName())
                      : QStringLiteral("right click on %1 at (%2,%3)").arg(target->objectName()).arg(p.x()).arg(p.y());
        Start(ending >= 2 ? "about" : "window menu", QStringLiteral("%1, then %2").arg(opening, endings.at(ending)));
        // Opening the menu, and even the about box, must leave the calculator and the focus as
        // they were.
        Expectation a = Unchanged(focusBefore_);
        if (byKeyboard) Press(Qt::Key_F10, Qt::ShiftModifier);
        else ClickAt(target, p, Qt::RightButton);
        QMenu* menu = Form1->PopupMenu1;
        const QPoint corner = byKeyboard ? Form1->mapToGlobal(QPoint(0, 0)) : target->mapToGlobal(p);
        // After this early return a menu left open is reported and closed by Check.
        if (!menu->isVisible() || menu->pos() != corner) {
            failure_ = QStringLiteral("the window's menu did not open where it should");
            return a;
        }
        switch (ending) {
            case 0:
                Press(Qt::Key_Escape);
                break;
            case 1: {
                // Drawn again while the open menu covers the point, since a click there would land
                // on the menu instead of beside it.
                QPoint background = BackgroundPoint();
                while (menu->geometry().contains(Form1->mapToGlobal(background))) background = BackgroundPoint();
                ClickAt(Form1, background);
                break;
            }
            case 4:
                // One Down has to reach the about item, so this ending relies on it being the
                // first entry that can be selected.
                Press(Qt::Key_Down);
                Press(Qt::Key_Return);
                break;
            default:
                // actionGeometry is in the menu's own coordinates, which is why the click goes to
                // the menu's window and not to Form1.
                QTest::mouseClick(menu->windowHandle(), ending == 2 ? Qt::LeftButton : Qt::RightButton, {},
                                  menu->actionGeometry(Form1->proposde1).center());
                break;
        }
        if (ending >= 2) {
            a.boxes.append({QStringLiteral("À propos de..."),
                             QStringLiteral("Un programme de Zelvor    ") +
                                 QString::fromUtf8(kAuthorAddress) + QStringLiteral(" "),
                             QMessageBox::Information});
            ++aboutBoxes_;
        }
        return a;
    }

    // A right click on the display gives it the focus and opens its own
    // editing menu; then one of its entries, or Escape.
    Expectation DisplayMenu() {
        const QPoint p = PointIn(Form1->EditChiffres);
        // These are the object names Qt gives the actions of a line edit's standard menu. "Escape"
        // names no action, so the lookup below finds nothing and the menu is dismissed.
        const QStringList entries = {"edit-undo",  "edit-redo",   "edit-cut",   "edit-copy",
                                     "edit-paste", "edit-delete", "select-all", "Escape"};
        const QString entry = OneOf(entries);
        const QString pasted = RandomText();
        Start("display menu",
                  QStringLiteral("right click on the display at (%1,%2), then %3%4")
                      .arg(p.x())
                      .arg(p.y())
                      .arg(entry, entry == "edit-paste" ? " of \"" + Readable(pasted) + "\"" : ""));
        // Set before the right click because Qt decides whether Paste is enabled when it builds
        // the menu.
        QGuiApplication::clipboard()->setText(pasted);
        Expectation a;
        a.valuesKept = true;
        a.focus = Form1->EditChiffres;
        ClickAt(Form1->EditChiffres, p, Qt::RightButton);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->objectName() != QLatin1String("qt_edit_menu")) {
            failure_ = QStringLiteral("the display's own menu did not open");
            return a;
        }
        const QString text = Form1->EditChiffres->text();
        QAction* action = menu->findChild<QAction*>(entry);
        // Entries can be disabled, such as Cut with nothing selected. The menu is then closed with
        // Escape and the text must not move.
        if (action == nullptr || !action->isEnabled()) {
            Press(Qt::Key_Escape);
            a.possibleDisplays = QStringList{text};
            return a;
        }
        // Cut and Delete remove the selection, which is the same as inserting nothing over it.
        // Undo and Redo match none of these branches, so their text goes unpredicted.
        if (entry == "edit-cut" || entry == "edit-delete")
            a.possibleDisplays = QStringList{AfterInserting("")};
        else if (entry == "edit-paste")
            a.possibleDisplays = QStringList{AfterValidation(AfterInserting(FirstLine(pasted)))};
        else if (entry == "edit-copy" || entry == "select-all")
            a.possibleDisplays = QStringList{text};
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return a;
    }

    // Collects all the problems it finds instead of stopping at the first, so one report shows the
    // box, the focus and the state together. It also updates the totals that Summary prints.
    QString Check(const Expectation& a) {
        QStringList problems;
        if (!failure_.isEmpty()) problems << failure_;
        // Every box that opened was closed, and no menu stays open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) != nullptr && w->isVisible())
                problems << QStringLiteral("a box is still open: %1").arg(w->windowTitle());
        if (QWidget* menu = QApplication::activePopupWidget()) {
            problems << QStringLiteral("a menu is still open: %1").arg(menu->objectName());
            // An open popup takes the input, so it is closed once it has been reported.
            CloseMenus();
        }

        const QList<SeenBox> views = Observer::Instance().Take();
        // Boxes are compared pair by pair only when the counts agree, which keeps the indexes
        // below within both lists.
        if (views.size() != a.boxes.size()) {
            QStringList texts;
            for (const SeenBox& v : views) texts << Readable(v.text);
            problems << QStringLiteral("%1 boxes opened (%2), expected %3")
                             .arg(views.size())
                             .arg(texts.join(" | "))
                             .arg(a.boxes.size());
        } else {
            for (qsizetype i = 0; i < views.size(); ++i) {
                const SeenBox& v = views[i];
                const ExpectedBox& b = a.boxes[i];
                // openBoxes must be 1, so a box opened on top of another fails even if its text is
                // right.
                if (v.class_ != QLatin1String("MessageDialog") || v.title != b.title ||
                    v.text != b.text || v.icon != b.icon || v.buttons.size() != 1 ||
                    v.openBoxes != 1)
                    problems << QStringLiteral(
                                     "box \"%1\" captioned \"%2\" (%3, icon %4, %5 buttons), expected \"%6\" "
                                     "captioned \"%7\"")
                                     .arg(Readable(v.text), v.title, v.class_)
                                     .arg(int(v.icon))
                                     .arg(v.buttons.size())
                                     .arg(Readable(b.text), b.title);
            }
        }
        const EngineState after = CurrentState();
        // Counts the moment the message appears: an action that starts and ends on "Text error"
        // adds nothing. The same holds for "Math. error" below.
        if (after.display == "Text error" && before_.display != "Text error") ++textError_;
        if (after.display == "Math. error" && before_.display != "Math. error") ++mathError_;
        // Needs a change of display, so a result equal to the text already shown is not counted.
        if (after.resultat == 1 && after.display != before_.display &&
            after.display != "Math. error")
            ++results_;
        for (const WhileBoxOpen& p : whileBoxOpen_) {
            if (!p.windowDisabled)
                problems << QStringLiteral("the window was not disabled while a box was open");
            if (!p.defaultEnvironment)
                problems << QStringLiteral("the floating-point environment was not reset before the box");
            // The engine must have finished its work before the box opens: closing the box may not
            // change the state any further.
            if (!(p.state == after))
                problems << QStringLiteral("the state changed after the box: %1 then %2")
                                 .arg(Describe(p.state), Describe(after));
        }

        if (!Form1->isEnabled()) problems << QStringLiteral("the window stays disabled");
        if (QApplication::activeWindow() != Form1) problems << QStringLiteral("the window is not active");
        QWidget* focus = QApplication::focusWidget();
        // A null focus is not in order_ either, so it is reported here and the branch below works
        // with a real widget.
        if (!order_.contains(focus))
            problems << QStringLiteral("the focus is on %1")
                             .arg(focus != nullptr ? focus->objectName() : "nothing");
        else if (a.focus != nullptr && focus != a.focus)
            problems << QStringLiteral("the focus is on %1, expected %2")
                             .arg(focus->objectName(), a.focus->objectName());

        if (a.state && !(after == *a.state))
            problems << QStringLiteral("the calculator is at %1, expected %2")
                             .arg(Describe(after), Describe(*a.state));
        if (a.valuesKept && !after.SameValues(before_))
            problems << QStringLiteral("the engine's values changed: %1 then %2")
                             .arg(Describe(before_), Describe(after));
        if (a.possibleDisplays && !a.possibleDisplays->contains(Form1->EditChiffres->text()))
            problems << QStringLiteral("the display shows \"%1\", expected \"%2\"")
                             .arg(Readable(Form1->EditChiffres->text()),
                                  Readable(a.possibleDisplays->join("\" or \"")));
        if (const QString invariants = BrokenInvariants(); !invariants.isEmpty()) problems << invariants;
        return problems.join(QStringLiteral("\n"));
    }

    const std::uint64_t seed_;
    std::mt19937_64 random_;
    Watchdog& watchdog_;
    QList<QWidget*> order_;  // the tab stops, in tab order

    long actionNumber_ = 0;
    EngineState before_;
    QWidget* focusBefore_ = nullptr;
    QList<WhileBoxOpen> whileBoxOpen_;
    QString failure_;  // what went wrong in the middle of an action
    std::deque<QString> lastSteps_;

    std::map<QString, long> byKind_;
    long conversionBoxes_ = 0;
    long floatingPointBoxes_ = 0;
    long results_ = 0;
    long mathError_ = 0;
    long aboutBoxes_ = 0;
    long textError_ = 0;
};

}  // namespace

// Qt Test runs initTestCase before the other slots and skips them if it fails, so the stream never
// starts without its form.
class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SilencePlatformWarnings();
        QVERIFY(NewForm());
    }

    void randomGestures() {
        const std::uint64_t seed = NumberFromEnvironment("CALC_MONKEY_SEED", kDefaultSeed);
        // With 0 the loop does not run, and only the closing calculation is tested.
        const auto actions =
            static_cast<long>(NumberFromEnvironment("CALC_MONKEY_ACTIONS", kDefaultActions));
        qInfo("monkey: seed %llu, %ld actions (CALC_MONKEY_SEED, CALC_MONKEY_ACTIONS to change them)",
              static_cast<unsigned long long>(seed), actions);
        Monkey monkey(seed, watchdog_);
        // Numbered from 1, so the number in a failure report is also the smallest action count
        // that reaches it.
        for (long i = 1; i <= actions; ++i) {
            const QString problem = monkey.OneAction(i);
            // QFAIL returns from the slot, so the first failure ends the stream. Going on would
            // add little, since later predictions would start from a state already known to be
            // wrong.
            if (!problem.isEmpty()) QFAIL(qPrintable(problem));
        }
        monkey.Summary();

        // Whatever the stream left, the calculator still calculates.
        WatchedStep stage(watchdog_, "[Clear][1][+][1][=] after the stream", monkey.Context().toStdString());
        // Clear comes first because the stream may stop with any text, pending operation or error
        // on the display.
        PressKeys("[Clear][1][+][1][=]");
        QCOMPARE(ShownText(), QStringLiteral("2"));
        // The whole sequence must pass without opening a box.
        QCOMPARE(BoxTexts(), QStringList());
        QVERIFY(calc::FloatingPointEnvironmentIsDefault());
    }

private:
    // A member of the test, so it outlives the Monkey that keeps a reference to it.
    Watchdog watchdog_{std::chrono::seconds(30)};
};

// The class is defined in this source file, so the moc output included below is needed to give its
// Q_OBJECT code a definition.
CALC_UI_TEST_MAIN(TestMonkey)
#include "test_monkey.moc"
