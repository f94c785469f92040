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
const QStringList kAllowedFonts = {QStringLiteral("MS Sans Serif"),
                                     QStringLiteral("DejaVu Sans Condensed")};

// The design's font or its stand-in. A font database that names families by
// their typographic family (FreeType's, which Qt uses on Windows' offscreen
// platform) lists the stand-in as "DejaVu Sans" in a "Condensed" style.
bool DesignOrStandIn(const QFont& font) {
    // QFontInfo reports the font the system actually matched, while QFont::family() would return
    // the requested name even where that family is absent.
    const QFontInfo info(font);
    return kAllowedFonts.contains(info.family()) ||
           (info.family() == QStringLiteral("DejaVu Sans") && info.styleName().contains(QStringLiteral("Condensed")));
}

// Converts a designed length to this run's font: at a font height of 13 a 41-pixel key stays 41,
// at 16 it becomes 656 / 13.0 = 50.46, rounded to 50. It reads Form1, so a form must exist before
// the call.
int Scale(int value) { return qRound(value * Form1->FontHeight() / 13.0); }

}  // namespace

// Each private slot is one test that Qt Test finds through the meta-object. A slot ending in _data
// fills the table for the slot it is named after, which then runs once per row.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so no check sees a form changed by an earlier one.
    // If it fails, Qt Test skips the test body, which would otherwise use Form1.
    void init() { QVERIFY(NewForm()); }
    // These tests press nothing, so anything the observer holds afterwards came from building or
    // showing the form, and fails the test.
    void cleanup() { QVERIFY(Observer::Instance().Take().isEmpty()); }

    void windowProperties() {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Calculatrice V2.2"));
        QVERIFY2(DesignOrStandIn(Form1->font()),
                 qPrintable("window font resolved to " + QFontInfo(Form1->font()).family() +
                            " (is fonts-dejavu-extra installed?)"));
        // The requested pixel size and the measured height are separate numbers: 11 is asked for,
        // 13 is what Scale divides by.
        QCOMPARE(Form1->font().pixelSize(), 11);
        QVERIFY(!Form1->font().bold());
        QCOMPARE(Form1->FontHeight(), 13);
        // For a top-level window pos() counts the frame and size() leaves it out, so 198,114 is
        // the outer corner while 259 x 352 is the client area.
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

        // Two palette roles are compared rather than a fixed colour, so the check holds under any
        // colour scheme.
        QCOMPARE(Form1->palette().color(QPalette::Window), Form1->palette().color(QPalette::Button));
    }

    void icon() {
        // QIcon may return a smaller pixmap than requested. The size check that follows catches
        // this and also keeps the pixel loops inside the image.
        const QImage image = Form1->windowIcon().pixmap(32, 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        // QRgb includes alpha, so a transparent pixel counts as a colour of its own towards the
        // 16.
        QSet<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size()) + " colours"));
        QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage(), image);
    }

    void components_data() {
        // The columns must keep the order and types of the values streamed in the lambda below,
        // and the names that components() fetches.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("design");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("accessibleName");
        // The name serves both as the row's tag in the test output and as the object name to look
        // up. Captions and accessible names go through fromUtf8 because some have accents, such as
        // "Zéro".
        auto line = [](const char* name, QRect r, const char* caption, int pixels, bool bold,
                        const char* accessible) {
            QTest::newRow(name) << QString::fromLatin1(name) << r << QString::fromUtf8(caption) << pixels
                               << bold << QString::fromUtf8(accessible);
        };
        line("Label1", {8, 8, 175, 16}, "Un programme de Zelvor", 13, true, "Un programme de Zelvor");
        line("Label2", {168, 96, 49, 13}, "Cliquer sur", 11, false, "Cliquer sur");
        line("Label3", {169, 112, 54, 13}, "les touches", 11, false, "les touches");
        line("EditChiffres", {16, 32, 225, 37}, "", 24, true, "Affichage");
        line("Button1", {24, 240, 41, 41}, "1", 19, true, "Un");
        line("Button2", {80, 240, 41, 41}, "2", 19, true, "Deux");
        line("Button3", {136, 240, 41, 41}, "3", 19, true, "Trois");
        line("Button4", {24, 192, 41, 41}, "4", 19, true, "Quatre");
        line("Button5", {80, 192, 41, 41}, "5", 19, true, "Cinq");
        line("Button6", {136, 192, 41, 41}, "6", 19, true, "Six");
        line("Button7", {24, 144, 41, 41}, "7", 19, true, "Sept");
        line("Button8", {80, 144, 41, 41}, "8", 19, true, "Huit");
        line("Button9", {136, 144, 41, 41}, "9", 19, true, "Neuf");
        line("Button0", {24, 288, 41, 41}, "0", 19, true, "Zéro");
        line("ButtonVirgule", {80, 288, 41, 41}, ",", 19, true, "Virgule");
        line("ButtonResultat", {136, 288, 41, 41}, "=", 19, true, "Égal");
        line("ButtonDiv", {192, 144, 41, 41}, "/", 19, true, "Divisé par");
        line("ButtonMult", {192, 192, 41, 41}, "x", 19, true, "Multiplié par");
        line("ButtonMoins", {192, 240, 41, 41}, "-", 19, true, "Moins");
        line("ButtonPlus", {192, 288, 41, 41}, "+", 19, true, "Plus");
        line("ButtonEfface", {24, 88, 57, 41}, "Clear", 19, true, "Effacer");
        line("CE", {88, 88, 57, 41}, "CE", 19, true, "Effacer l'entrée");
    }

    void components() {
        QFETCH(QString, name);
        QFETCH(QRect, design);
        QFETCH(QString, caption);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(QString, accessibleName);

        auto* w = Form1->findChild<QWidget*>(name);
        QVERIFY(w != nullptr);
        // findChild searches all depths, so this pins the component directly to the form. The
        // position compared below is then in the form's own coordinates.
        QCOMPARE(w->parentWidget(), Form1);
        QVERIFY(DesignOrStandIn(w->font()));
        QCOMPARE(w->font().pixelSize(), pixels);
        QCOMPARE(w->font().bold(), bold);
        // The designed corner applies to every component, but the size rule depends on the kind,
        // so each branch below checks its own.
        QCOMPARE(w->pos(), QPoint(Scale(design.left()), Scale(design.top())));

        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Sized to its caption, one line, opaque.
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->size(), label->sizeHint());
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(caption));
            QVERIFY(!label->wordWrap());
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
        } else if (auto* edit = qobject_cast<DisplayEdit*>(w)) {
            QCOMPARE(edit->text(), QString());
            // The largest int, so no length limit cuts what is entered.
            QCOMPARE(edit->maxLength(), INT_MAX);
            QVERIFY(!edit->isReadOnly());
            QVERIFY(edit->hasFrame());
            QVERIFY(edit->alignment().testFlag(Qt::AlignLeft));
            QCOMPARE(edit->width(), Scale(design.width()));
            // Its height follows its font (37 for the designed one).
            QCOMPARE(edit->height(), edit->fontMetrics().height() + 8);
            QCOMPARE(edit->accessibleName(), accessibleName);
        } else {
            // Any row that is neither a label nor the display must be a key, so a component of the
            // wrong class fails here.
            auto* key = qobject_cast<KeyButton*>(w);
            QVERIFY(key != nullptr);
            QCOMPARE(key->text(), caption);
            QCOMPARE(key->size(), QSize(Scale(design.width()), Scale(design.height())));
            QCOMPARE(key->accessibleName(), accessibleName);
            QVERIFY(!key->isDefault());
            QVERIFY(!key->isCheckable());
            // An ampersand in a caption would also create a shortcut, so this covers the text as
            // well as an explicit setting.
            QVERIFY(key->shortcut().isEmpty());
            const QColor text = key->palette().color(QPalette::ButtonText);
            // This key has a fixed black caption; the others, CE included, follow the window's
            // palette.
            if (name == QLatin1String("ButtonEfface"))
                QCOMPARE(text, QColor(Qt::black));
            else
                QCOMPARE(text, Form1->palette().color(QPalette::ButtonText));
        }
    }

    void tabOrder() {
        const QStringList expected = {
            "EditChiffres", "Button1", "Button2",        "Button3",   "Button4",
            "Button5",      "Button6", "Button7",        "Button8",   "Button9",
            "Button0",      "ButtonVirgule", "ButtonResultat", "ButtonDiv", "ButtonMult",
            "ButtonMoins",  "ButtonPlus",    "ButtonEfface",   "CE"};
        QStringList chain;
        QWidget* w = Form1->EditChiffres;
        do {
            // The focus chain links every widget of the window, labels included, so those that Tab
            // skips are filtered out.
            if (w->focusPolicy() & Qt::TabFocus) chain.append(w->objectName());
            w = w->nextInFocusChain();
        } while (w != Form1->EditChiffres && chain.size() <= expected.size());
        // The loop stops at 20 entries for the 19 expected, so a surplus stop shows up as a
        // difference here and is not cut off.
        QCOMPARE(chain, expected);
    }

    void popupMenu() {
        QCOMPARE(Form1->PopupMenu1->actions().size(), 1);
        // Compares the pointer, so an equal-looking copy of the action would not pass.
        QCOMPARE(Form1->PopupMenu1->actions().first(), Form1->proposde1);
        QCOMPARE(Form1->proposde1->text(), QStringLiteral("à propos de..."));
        // The menu keeps the platform's menu font, not the window's.
        QCOMPARE(Form1->PopupMenu1->font(), QApplication::font("QMenu"));
    }

    // The display's change runs the engine's own check, EditChiffresChange,
    // with no slot of the form in between that could leave it out.
    void handlersAreDeclared() {
        // Listed in the order the class declares its slots, since the list comparison below
        // depends on order. Adding, removing or moving a slot means updating this list.
        const QStringList expectedHandlers = {
            "Button9Click",      "Button1Click",       "Button0Click",     "Button2Click",
            "Button3Click",      "Button4Click",       "Button5Click",     "Button6Click",
            "Button7Click",      "Button8Click",       "ButtonEffaceClick", "ButtonVirguleClick",
            "ButtonPlusClick",   "ButtonMoinsClick",   "ButtonMultClick",  "ButtonDivClick",
            "ButtonResultatClick", "CEClick",          "proposde1Click"};
        const QMetaObject& meta = TForm1::staticMetaObject;
        QStringList found;
        // Starting at methodOffset() leaves out the methods inherited from the Qt base classes.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod m = meta.method(i);
            if (m.methodType() != QMetaMethod::Slot) continue;
            // Every slot must take exactly one QObject*. The first one that does not ends the test
            // before the names are compared.
            QCOMPARE(m.parameterTypes(), QList<QByteArray>{"QObject*"});
            found.append(QString::fromLatin1(m.name()));
        }
        QCOMPARE(found, expectedHandlers);
    }

    void noChangeHandlerDuringConstruction() {
        // The window starts with an empty display that no change ever touched.
        QCOMPARE(ShownText(), QString());
        // Text written and then erased would also leave an empty display, so the undo and modified
        // states are checked too.
        QVERIFY(!Form1->EditChiffres->isUndoAvailable());
        QVERIFY(!Form1->EditChiffres->isModified());
    }

    void theFirstTabStopHasTheFocus() {
        // QApplication::focusWidget() is null while none of the application's windows is active,
        // so this also needs the new form to be active.
        QCOMPARE(QApplication::focusWidget(), Form1->EditChiffres);
    }
};

// The class is defined in a source file, not a header, so its generated meta-object code has to be
// included after it, as the last line does.
CALC_UI_TEST_MAIN(TestWindow)
#include "test_window.moc"
