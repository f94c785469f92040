// The program takes no arguments: Qt's own command-line options, given to
// the application object as the program passes them on, change nothing,
// while the QT_* environment variables keep their effect (the platform here
// comes from QT_QPA_PLATFORM alone).
#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "AccessibleInterfaces.h"
#include "Runtime.h"
#include "TApplication.h"
#include "UiTestSupport.h"
#include "Unit1.h"

// Builds the application with a whole line of Qt options, then checks that they left no trace.
// main composes that line, including the path of a style sheet it has just written, and gives it
// to the TApplication, while the test runner receives the bare program name. The checks compare
// the application object and a new form with their ordinary values, so they mean something only
// under this main.
class TestArguments : public QObject {
    Q_OBJECT

private slots:
    void qtOptionsDoNothing() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(qApp->styleSheet().isEmpty());
        QVERIFY(QApplication::style()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0);
        QVERIFY(qApp->sessionId() != QStringLiteral("session-donnee"));
        QVERIFY(!qApp->isSessionRestored());
        QVERIFY(NewForm());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Calculatrice V2.2"));
        QCOMPARE(Form1->layoutDirection(), Qt::LeftToRight);
        // Following -qwindowgeometry 300x200+5+5 would have moved the window to the 5,5 offset.
        QCOMPARE(Form1->pos(), QPoint(198, 114));
        QVERIFY(Form1->styleSheet().isEmpty());
    }

    void theTitleAlwaysComesFromTheFile() { QCOMPARE(Application->Title(), QStringLiteral("test_arguments")); }
};

int main(int argc, char** argv) {
    PrepareTestEnvironment();
    InitializeRuntime();
    QTemporaryDir folder;
    const QString styleSheetPath = folder.filePath(QStringLiteral("rouge.qss"));
    QFile f(styleSheetPath);
    if (!f.open(QIODevice::WriteOnly) || f.write("QWidget { background: red; }") < 0) return 2;
    f.close();
    // Owns the bytes that options points to twice, so it has to outlive the application.
    const QByteArray path = styleSheetPath.toLocal8Bit();

    // What a user might type after the program's name.
    const char* options[] = {"-reverse", "-style", "windows", "-stylesheet", path.constData(),
                             "-qwindowgeometry", "300x200+5+5", "-qwindowtitle", "Autre titre",
                             "-qwindowicon", path.constData(), "-platform", "minimal",
                             "-session", "session-donnee", "-widgetcount", "-nograb"};
    std::vector<char*> line{argv[0]};
    for (const char* o : options) line.push_back(const_cast<char*>(o));
    line.push_back(nullptr);
    // The closing null is not counted: the program name and 17 options give n = 18, with line[18]
    // null as in a real argv.
    int n = static_cast<int>(line.size()) - 1;
    TApplication application(n, line.data());
    InstallAccessibility();
    Observer observer;
    TestArguments test;
    // Limits the test runner to argv[0], so it never tries to parse the Qt options.
    int oneArgument = 1;
    return QTest::qExec(&test, oneArgument, argv);
    (void)argc;
}

#include "test_arguments.moc"
