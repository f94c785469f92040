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
double Scale() {
    bool ok = false;
    const double s = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? s : 1.0;
}

// A palette from a few colours, the same in every group but for the greyed
// texts of the disabled one.
struct Colours {
    const char* window;
    const char* text;
    const char* base;
    const char* baseText;
    const char* button;
    const char* buttonText;
    const char* highlight;
    const char* highlightedText;
    const char* grey;
};

QPalette Palette(const Colours& c) {
    const QColor button(QLatin1String(c.button));
    QPalette p(QColor(QLatin1String(c.text)), button, button.lighter(150), button.darker(200),
               button.darker(150), QColor(QLatin1String(c.baseText)), Qt::white,
               QColor(QLatin1String(c.base)), QColor(QLatin1String(c.window)));
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(c.buttonText)));
    p.setColor(QPalette::Highlight, QColor(QLatin1String(c.highlight)));
    p.setColor(QPalette::HighlightedText, QColor(QLatin1String(c.highlightedText)));
    p.setColor(QPalette::AlternateBase, QColor(QLatin1String(c.base)));
    p.setColor(QPalette::ToolTipBase, QColor(QLatin1String(c.base)));
    p.setColor(QPalette::ToolTipText, QColor(QLatin1String(c.baseText)));
    p.setColor(QPalette::PlaceholderText, QColor(QLatin1String(c.grey)));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(QLatin1String(c.grey)));
    return p;
}

// GTK's Adwaita in its dark variant ($bg_color, $fg_color, $base_color,
// $text_color, $selected_bg_color, $insensitive_fg_color), the colours of
// GNOME's dark style, which Qt's GTK platform theme passes on.
const Colours kAdwaitaDark = {"#353535", "#eeeeec", "#2d2d2d", "#ffffff", "#353535",
                                 "#eeeeec", "#15539e", "#ffffff", "#919190"};
const Colours kWhiteOnBlack = {"#000000", "#ffffff", "#000000", "#ffffff", "#000000",
                                "#ffffff", "#1aebff", "#000000", "#3ff23f"};
const Colours kBlackOnWhite = {"#ffffff", "#000000", "#ffffff", "#000000", "#ffffff",
                                "#000000", "#37006e", "#ffffff", "#600000"};

// Qt's own dark palette, which Fusion takes under a dark colour scheme
// (qt_fusionPalette in qtbase).
const Colours kFusionDark = {"#323232", "#f0f0f0", "#242424", "#f0f0f0", "#323232",
                                "#f0f0f0", "#308cc6", "#f0f0f0", "#828282"};

// Asks the platform for its dark (or, with Unknown, its own) colour scheme;
// returns whether it has one to give.
bool ColourScheme([[maybe_unused]] bool dark) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QGuiApplication::styleHints()->setColorScheme(dark ? Qt::ColorScheme::Dark : Qt::ColorScheme::Unknown);
    return !dark || QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    return !dark;
#endif
}

// Puts one of the table's palettes in place, as the desktop changes it while
// the program runs. "light" is Qt's own palette, the platform's. "dark Qt"
// is the platform's dark colour scheme where it has one (Qt 6.8 can ask for
// it); the offscreen platform has none, so there it is the palette Qt's dark
// scheme gives Fusion, set as any other.
void Apply(const QString& name) {
    const bool darkScheme = name == QLatin1String("dark Qt") && ColourScheme(true);
    if (!darkScheme) ColourScheme(false);
    if (name == QLatin1String("light") || darkScheme) QApplication::setPalette(QPalette());
    else if (name == QLatin1String("dark Qt")) QApplication::setPalette(Palette(kFusionDark));
    else if (name == QLatin1String("dark Adwaita")) QApplication::setPalette(Palette(kAdwaitaDark));
    else if (name == QLatin1String("white on black")) QApplication::setPalette(Palette(kWhiteOnBlack));
    else if (name == QLatin1String("black on white")) QApplication::setPalette(Palette(kBlackOnWhite));
    else qFatal("no palette %s", qPrintable(name));
}

void AddPalettes() {
    QTest::addColumn<QString>("palette");
    QTest::addColumn<bool>("clearInBlack");  // whether "Clear" keeps its black
    QTest::newRow("light") << "light" << true;
    QTest::newRow("dark Adwaita") << "dark Adwaita" << false;
    QTest::newRow("dark Qt") << "dark Qt" << false;
    QTest::newRow("white on black") << "white on black" << false;
    QTest::newRow("black on white") << "black on white" << true;
}

// What the pixels of one text show.
struct Measurement {
    QString name;
    QColor background;       // the median pixel: the text covers less than half its zone
    QColor ink;      // the pixel that stands out most from it
    double contrast = 0;
    QSize size;      // the bounds of the ink, in device pixels
    QSize unclippedSize; // the same text drawn on its own, unclipped
    // The application's colours it should show now (an invalid text colour:
    // any that reads).
    QColor expectedBackground;
    QColor expectedText;
};

using Pixels = std::vector<QRgb>;

QColor Median(const QImage& image, const QRect& zone) {
    Pixels pixels;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) pixels.push_back(image.pixel(x, y));
    const auto middle = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
    std::nth_element(pixels.begin(), middle, pixels.end(), [](QRgb a, QRgb b) {
        return RelativeLuminance(QColor(a)) < RelativeLuminance(QColor(b));
    });
    return QColor(*middle);
}

// The pixels that stand out from the background by at least the geometric
// middle of the text's own contrast: the ink, whatever its antialiasing.
QRect InkBounds(const QImage& image, const QRect& zone, const QColor& background, double contrast) {
    const double threshold = std::sqrt(contrast);
    QRect bounds;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            if (ContrastRatio(QColor(image.pixel(x, y)), background) >= threshold) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The lines of a text drawn freely in its font, on its measured colours,
// at the image's scale: the size its ink has when nothing clips it.
QSize UnclippedInk(const QStringList& lines, const QFont& font, const Measurement& m, qreal dpr) {
    const QFontMetrics fm(font);
    int width = 0;
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
    const int margin = fm.height();
    const QSize logical(width + 2 * margin, static_cast<int>(lines.size()) * fm.lineSpacing() + 2 * margin);
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(m.background);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(m.ink);
    for (qsizetype k = 0; k < lines.size(); ++k)
        p.drawText(QPointF(margin, margin + static_cast<int>(k) * fm.lineSpacing() + fm.ascent()), lines[k]);
    p.end();
    return InkBounds(image, image.rect(), m.background, m.contrast).size();
}

// A zone of a control (logical pixels, within the control) as the device
// pixels of its window's grab that lie wholly inside it.
QRect InPixels(const QImage& image, QWidget* control, const QRectF& zone) {
    const qreal dpr = image.devicePixelRatio();
    const QRectF f = zone.translated(control->mapTo(control->window(), QPoint(0, 0)));
    const QPoint topLeft(qCeil(f.left() * dpr), qCeil(f.top() * dpr));
    const QPoint bottomRight(qFloor(f.right() * dpr) - 1, qFloor(f.bottom() * dpr) - 1);
    return QRect(topLeft, bottomRight) & image.rect();
}

// One text, drawn in the given pixels of its window's grab.
Measurement Measure(const QString& name, const QImage& image, const QRect& pixels, const QFont& font,
               const QStringList& lines) {
    Measurement m;
    m.name = name;
    m.background = Median(image, pixels);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (const double c = ContrastRatio(QColor(image.pixel(x, y)), m.background); c > m.contrast) {
                m.contrast = c;
                m.ink = QColor(image.pixel(x, y));
            }
    m.size = InkBounds(image, pixels, m.background, m.contrast).size();
    m.unclippedSize = UnclippedInk(lines, font, m, image.devicePixelRatio());
    return m;
}

Measurement Measure(const QString& name, const QImage& image, QWidget* control, const QRectF& zone,
               const QStringList& lines, QPalette::ColorRole background, QPalette::ColorRole text) {
    Measurement m = Measure(name, image, InPixels(image, control, zone), control->font(), lines);
    m.expectedBackground = QApplication::palette().color(background);
    m.expectedText = QApplication::palette().color(text);
    return m;
}

QImage Capture(QWidget* window) { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Inside the frame Fusion draws around keys and fields.
QRectF WithoutFrame(QWidget* w, qreal frame) { return QRectF(w->rect()).adjusted(frame, frame, -frame, -frame); }

QRectF Times(const QRect& r, qreal s) { return {r.x() * s, r.y() * s, r.width() * s, r.height() * s}; }

QString WithoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

// The window's texts: the labels, the captions, the display's text. The
// window's background is the button face.
std::vector<Measurement> MeasureWindow(bool clearInBlack) {
    const QImage image = Capture(Form1);
    std::vector<Measurement> measurements;
    for (QLabel* l : {Form1->Label1, Form1->Label2, Form1->Label3})
        measurements.push_back(Measure(l->objectName(), image, l, l->rect(), {l->text()}, QPalette::Button,
                                  QPalette::WindowText));
    for (KeyButton* k : Form1->findChildren<KeyButton*>()) {
        measurements.push_back(Measure(k->objectName(), image, k, WithoutFrame(k, 2), {k->text()}, QPalette::Button,
                                  QPalette::ButtonText));
        // "Clear" in black wherever black reads, in the keys' text colour elsewhere.
        if (k == Form1->ButtonEfface && clearInBlack) measurements.back().expectedText = Qt::black;
    }
    DisplayEdit* field = Form1->EditChiffres;
    measurements.push_back(Measure(QStringLiteral("EditChiffres"), image, field, WithoutFrame(field, 3), {field->text()},
                              QPalette::Base, QPalette::Text));
    return measurements;
}

// The window's own background, below the keys.
QColor WindowBackground() {
    const QImage image = Capture(Form1);
    return image.pixelColor((QPointF(4, Form1->height() - 4) * image.devicePixelRatio()).toPoint());
}

// Whether the display, holding a selection while another control has the
// focus, looks as it does with none. (Qt may drop a selection kept out of
// focus; the field brings it back when the focus returns. Here it is set
// again, out of focus, in whatever colours the field holds now.)
bool SelectionHidden() {
    DisplayEdit* field = Form1->EditChiffres;
    field->setSelection(1, 3);
    const QImage saved = field->grab().toImage();
    field->deselect();
    const bool hidden = field->grab().toImage() == saved;
    field->setSelection(1, 3);
    return hidden && !field->hasFocus();
}

// The display's selected text, on the run its highlight fills.
Measurement MeasureSelection() {
    DisplayEdit* field = Form1->EditChiffres;
    field->setFocus(Qt::TabFocusReason);  // a new entry: the whole text selected
    const QImage image = Capture(Form1);
    const QRect interior = InPixels(image, field, WithoutFrame(field, 3));
    const QRgb highlight = field->palette().color(QPalette::Highlight).rgb();
    QRect run;
    for (int y = interior.top(); y <= interior.bottom(); ++y)
        for (int x = interior.left(); x <= interior.right(); ++x)
            if (image.pixel(x, y) == highlight) run |= QRect(x, y, 1, 1);
    Measurement m = Measure(QStringLiteral("EditChiffres, sélection"), image, run, field->font(), {field->selectedText()});
    m.expectedBackground = QApplication::palette().color(QPalette::Highlight);
    return m;
}

// A box's message and its button's caption.
std::vector<Measurement> MeasureBox(MessageDialog& box, const QString& which) {
    const QImage image = Capture(&box);
    WrappedTextView* view = box.View();
    QStringList lines;
    for (qsizetype k = 0; k < view->LineCount(); ++k) lines.append(view->Line(k));
    QPushButton* ok = box.OkButton();
    return {Measure(which + QStringLiteral(", message"), image, view->viewport(), view->viewport()->rect(), lines,
                    QPalette::Window, QPalette::WindowText),
            Measure(which + QStringLiteral(", OK"), image, ok, WithoutFrame(ok, 2), {WithoutMnemonic(ok->text())},
                    QPalette::Button, QPalette::ButtonText)};
}

QString Describe(const Measurement& m) {
    return QStringLiteral("%1: %2 on %3, %4:1, ink %5x%6 (unclipped %7x%8)")
        .arg(m.name, m.ink.name(), m.background.name())
        .arg(m.contrast, 0, 'f', 2)
        .arg(m.size.width())
        .arg(m.size.height())
        .arg(m.unclippedSize.width())
        .arg(m.unclippedSize.height());
}

// Two colours the eye takes for the same (a gradient's shades, a text's
// antialiased stems), within a ratio.
bool Near(const QColor& a, const QColor& b, double ratio) { return ContrastRatio(a, b) < ratio; }

// One check per text: readable, not clipped (its ink as large as the text's
// own, within one device pixel), and in the application's current colours.
void Check(const std::vector<Measurement>& measurements) {
    for (const Measurement& m : measurements) qInfo().noquote() << Describe(m);
    for (const Measurement& m : measurements) {
        QVERIFY2(m.contrast >= kMinimumContrast, qPrintable(Describe(m)));
        QVERIFY2(std::abs(m.size.width() - m.unclippedSize.width()) <= 1 &&
                     std::abs(m.size.height() - m.unclippedSize.height()) <= 1,
                 qPrintable(Describe(m)));
        QVERIFY2(Near(m.background, m.expectedBackground, 1.5) &&
                     (!m.expectedText.isValid() || Near(m.ink, m.expectedText, 1.25)),
                 qPrintable(Describe(m) + QStringLiteral(", expected %1 on %2").arg(m.expectedText.name(), m.expectedBackground.name())));
    }
}

}  // namespace

class TestReadability : public QObject {
    Q_OBJECT

private slots:
    void init() { Apply(QStringLiteral("light")); }
    void cleanup() {
        Observer::Instance().whileBoxOpen = nullptr;
        Apply(QStringLiteral("light"));
        QCOMPARE(BoxTexts(), QStringList());
    }

    // The formula itself, on pairs whose ratios are known.
    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("equal colours") << QColor("#5e5e5e") << QColor("#5e5e5e") << 1.0;
        QTest::newRow("#767676 on white, just above AA") << QColor("#767676") << QColor(Qt::white) << 4.54;
        QTest::newRow("#777777 on white, just below AA") << QColor("#777777") << QColor(Qt::white) << 4.48;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << QColor("#0000ff") << 8.59;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
    }

    // The window at this run's scale: every control where the design puts
    // it, times the scale, within a device pixel.
    void scaling() {
        QVERIFY(NewForm());
        const double s = Scale();
        QCOMPARE(Form1->devicePixelRatio(), s);
        QCOMPARE(Form1->FontHeight(), 13);
        const QImage image = Capture(Form1);
        QVERIFY(std::abs(image.width() - 259 * s) <= 1 && std::abs(image.height() - 352 * s) <= 1);
        struct Place {
            const char* name;
            QRect design;  // a width or height of 0: the control's own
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
            auto* w = Form1->findChild<QWidget*>(QLatin1String(p.name));
            QVERIFY(w != nullptr);
            // Where the window's device pixels put it, against the design times the scale.
            const QRectF drawing = Times(w->geometry(), w->devicePixelRatio());
            const QRectF wanted = Times(p.design, s);
            QVERIFY2(std::abs(drawing.left() - wanted.left()) <= 1 && std::abs(drawing.top() - wanted.top()) <= 1, p.name);
            if (p.design.width() > 0) QVERIFY2(std::abs(drawing.width() - wanted.width()) <= 1, p.name);
            if (p.design.height() > 0) QVERIFY2(std::abs(drawing.height() - wanted.height()) <= 1, p.name);
        }
    }

    // Every text of the window, the display's selection and both boxes.
    void everythingIsReadable_data() { AddPalettes(); }
    void everythingIsReadable() {
        QFETCH(QString, palette);
        QFETCH(bool, clearInBlack);
        // The window opens in the desktop's colours.
        Apply(palette);
        QVERIFY(NewForm());
        Form1->EditChiffres->Write("1234,5678");

        // No focus: no caret, no focus frame over a text.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        QCOMPARE(WindowBackground(), QApplication::palette().color(QPalette::Button));
        std::vector<Measurement> measurements = MeasureWindow(clearInBlack);

        // The artefacts: the window in the light and the dark palette.
        const QString folder = qEnvironmentVariable("CALC_THEME_ARTEFACTS");
        if (!folder.isEmpty() && (palette == QLatin1String("light") || palette == QLatin1String("dark Adwaita"))) {
            QDir().mkpath(folder);
            const QString file = QStringLiteral("%1/window-%2-x%3.png")
                                        .arg(folder, palette == QLatin1String("light") ? "light" : "dark")
                                        .arg(Scale());
            QVERIFY(Capture(Form1).save(file));
        }
        measurements.push_back(MeasureSelection());

        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            const bool about = box.Icon() == QMessageBox::Information;
            for (Measurement& m : MeasureBox(box, about ? QStringLiteral("À propos") : QStringLiteral("Erreur")))
                measurements.push_back(m);
        };
        Form1->proposde1->trigger();
        Form1->EditChiffres->Write("");
        PressKeys(QStringLiteral("[+]"));  // an empty display is no number
        QCOMPARE(Observer::Instance().Take().size(), 2);
        QCOMPARE(measurements.size(), size_t(18 + 3 + 1 + 1 + 4));
        Check(measurements);
    }

    // The desktop's colours change while the program runs: to dark, then back
    // to light. Every control, and a box open at the time, takes the new
    // colours at once; the display's kept selection stays hidden.
    void liveChange_data() {
        QTest::addColumn<bool>("byTheScheme");
        QTest::newRow("QApplication::setPalette") << false;
        QTest::newRow("QStyleHints::setColorScheme") << true;
    }
    void liveChange() {
        QFETCH(bool, byTheScheme);
        if (byTheScheme && !ColourScheme(true))
            QSKIP("this platform has no dark colour scheme to switch to (Qt 6.8 asks the platform's theme)");
        ColourScheme(false);
        const auto dark = [&] {
            if (byTheScheme) ColourScheme(true);
            else QApplication::setPalette(Palette(kAdwaitaDark));
        };
        const auto light = [] { Apply(QStringLiteral("light")); };

        QVERIFY(NewForm());
        Form1->EditChiffres->Write("1234,5678");
        Form1->EditChiffres->setFocus();
        Form1->EditChiffres->setSelection(1, 3);
        Key("5")->setFocus();  // the selection kept, hidden
        QVERIFY(SelectionHidden());
        for (const bool toDark : {true, false}) {
            if (toDark) dark();
            else light();
            // The change reaches the widgets as a posted event.
            WAIT_UNTIL_EQUAL(WindowBackground(), QApplication::palette().color(QPalette::Button));
            Check(MeasureWindow(!toDark));
            QVERIFY(SelectionHidden());
        }

        // While the about box is open: the box and the window behind it.
        std::vector<Measurement> measurements;
        QColor background;
        QColor seenBackground;
        bool hidden = false;
        Observer::Instance().whileBoxOpen = [&](MessageDialog& box) {
            dark();
            background = QApplication::palette().color(QPalette::Button);
            if (!QTest::qWaitFor([&] { return WindowBackground() == background; }, kWaitMs)) return;
            measurements = MeasureBox(box, QStringLiteral("À propos"));
            for (Measurement& m : MeasureWindow(false)) measurements.push_back(m);
            seenBackground = WindowBackground();
            hidden = SelectionHidden();
        };
        Form1->proposde1->trigger();
        QCOMPARE(Observer::Instance().Take().size(), 1);
        QCOMPARE(measurements.size(), size_t(2 + 18 + 3 + 1));
        Check(measurements);
        QCOMPARE(seenBackground, background);
        QVERIFY(hidden);
    }
};

CALC_UI_TEST_MAIN(TestReadability)
#include "test_readability.moc"
