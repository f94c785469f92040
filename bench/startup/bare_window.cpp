// The baseline: a bare Qt 6 window holding the same controls as the
// calculator (display, eighteen keys, three labels, a one-item menu), with
// the same fonts and places, and nothing else: no engine, no application
// object of our own, no handlers.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include "FontSubstitutes.h"
#ifdef CALC_WEB_PAGE
#include "FirstFrameMark.h"
#include "WebFonts.h"
#endif

namespace {

// Place (x, y) and size (l wide, h high) in pixels, in the order setGeometry takes them.
struct Key {
    int x, y, l, h;
    const char* caption;
};

// Columns step by 56 and the lower rows by 48: a key at x 24, 41 wide, ends at 65, and the next
// starts at 80. Captions are plain ASCII, which fromLatin1 needs.
constexpr Key kKeys[] = {
    {24, 240, 41, 41, "1"}, {80, 240, 41, 41, "2"}, {136, 240, 41, 41, "3"}, {24, 192, 41, 41, "4"},
    {80, 192, 41, 41, "5"}, {136, 192, 41, 41, "6"}, {24, 144, 41, 41, "7"}, {80, 144, 41, 41, "8"},
    {136, 144, 41, 41, "9"}, {24, 288, 41, 41, "0"}, {80, 288, 41, 41, ","}, {136, 288, 41, 41, "="},
    {192, 144, 41, 41, "/"}, {192, 192, 41, 41, "x"}, {192, 240, 41, 41, "-"}, {192, 288, 41, 41, "+"},
    {24, 88, 57, 41, "Clear"}, {88, 88, 57, 41, "CE"},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
#if defined(Q_OS_WIN)
    // On Windows the calculator's fonts lie beside it, and it loads them.
    SubstituteDesignFont(QCoreApplication::applicationDirPath());
#elif defined(CALC_WEB_PAGE)
    // In a page, the calculator's fonts come with the program, and the
    // page is told when the window shows, as the calculator does.
    AddCompiledFonts();
    MarkFirstFrame();
#else
    SubstituteDesignFont();
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("Calculatrice V2.2"));
    window.setFont(DesignFont(11, false));
    window.move(198, 114);
    window.resize(259, 352);
    auto* l1 = new QLabel(QStringLiteral("Un programme de Zelvor"), &window);
    l1->setFont(DesignFont(13, true));
    l1->move(8, 8);
    l1->adjustSize();
    auto* l2 = new QLabel(QStringLiteral("Cliquer sur"), &window);
    l2->move(168, 96);
    l2->adjustSize();
    auto* l3 = new QLabel(QStringLiteral("les touches"), &window);
    l3->move(169, 112);
    l3->adjustSize();
    auto* display = new QLineEdit(&window);
    display->setFont(DesignFont(24, true));
    display->setGeometry(16, 32, 225, 36);
    for (const Key& t : kKeys) {
        auto* b = new QPushButton(QString::fromLatin1(t.caption), &window);
        b->setFont(DesignFont(19, true));
        b->setGeometry(t.x, t.y, t.l, t.h);
    }
    auto* menu = new QMenu(&window);
    menu->addAction(QStringLiteral("à propos de..."));
#ifdef CALC_WEB_PAGE
    window.showNormal();  // a browser's Qt would show it over the whole page
#else
    window.show();
#endif
    return application.exec();
}
