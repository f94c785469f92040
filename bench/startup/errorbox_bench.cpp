// How long the error box takes to open, from the error display's call until
// the box has painted its text, for a conversion message quoting a display
// text of 1 KB, 64 KB and 1 MB, beside the same path for a one-line message
// and beside Qt's own QMessageBox for that line. Medians of interleaved runs,
// printed with ratios; a benchmark, not a test.
//   calc-bench-errorbox [ROUNDS]
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AccessibleInterfaces.h"
#include "Runtime.h"
#include "TApplication.h"
#include "exceptions.h"

namespace {

// Notes which dialog has painted something of itself.
class PaintWatcher : public QObject {
public:
    QDialog* painted = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(object))
                if (auto* d = qobject_cast<QDialog*>(w->window())) painted = d;
        return false;
    }
};

// Runs show(), which opens a modal box, and returns the milliseconds until
// the box first painted; then closes it.
double TimeIt(const std::function<void()>& show, PaintWatcher& watcher) {
    watcher.painted = nullptr;
    double ms = -1;
    QElapsedTimer chrono;
    QTimer poller;
    poller.setInterval(0);
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (watcher.painted != nullptr && watcher.painted->isVisible()) {
            if (ms < 0) ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
            watcher.painted->done(QDialog::Accepted);
        }
    });
    poller.start();
    chrono.start();
    show();
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    InitializeRuntime();
    TApplication application(argc, argv);
    InstallAccessibility();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    PaintWatcher watcher;
    application.installEventFilter(&watcher);

    struct Case {
        const char* name;
        std::function<void()> show;
    };
    const calc::EZeroDivide line;
    const calc::EConvertError ko = calc::ConversionError(std::string(1 << 10, '9'));
    const calc::EConvertError ko64 = calc::ConversionError(std::string(64 << 10, '9'));
    const calc::EConvertError mo = calc::ConversionError(std::string(1 << 20, '9'));
    const std::vector<Case> cases = {
        {"QMessageBox, one line", [] {
             QMessageBox::critical(nullptr, Application->Title(),
                                   QStringLiteral("Division par zéro en virgule flottante."));
         }},
        {"error box, one line", [&] { Application->ReportError(line); }},
        {"error box, 1 KB display", [&] { Application->ReportError(ko); }},
        {"error box, 64 KB display", [&] { Application->ReportError(ko64); }},
        {"error box, 1 MB display", [&] { Application->ReportError(mo); }},
    };
    for (const Case& c : cases) TimeIt(c.show, watcher);  // warm up
    std::vector<std::vector<double>> measurements(cases.size());
    for (int t = 0; t < rounds; ++t)
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::size_t k = (t % 2 == 0) ? i : cases.size() - 1 - i;
            measurements[k].push_back(TimeIt(cases[k].show, watcher));
        }
    const double base = Median(measurements[0]);
    const double oneLine = Median(measurements[1]);
    std::printf("time to open and paint the box, median of %d interleaved runs\n", rounds);
    std::printf("%-26s %9s %14s %16s\n", "", "ms", "vs QMessageBox", "vs one-line box");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const double m = Median(measurements[i]);
        std::printf("%-26s %9.2f %14.2f %16.2f\n", cases[i].name, m, m / base, m / oneLine);
    }
    return 0;
}
