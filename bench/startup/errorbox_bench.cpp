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
class GuetteurDePeinture : public QObject {
public:
    QDialog* peinte = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(objet))
                if (auto* d = qobject_cast<QDialog*>(w->window())) peinte = d;
        return false;
    }
};

// Runs montrer(), which opens a modal box, and returns the milliseconds until
// the box first painted; then closes it.
double Chronometrer(const std::function<void()>& montrer, GuetteurDePeinture& guetteur) {
    guetteur.peinte = nullptr;
    double ms = -1;
    QElapsedTimer chrono;
    QTimer guet;
    guet.setInterval(0);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        if (guetteur.peinte != nullptr && guetteur.peinte->isVisible()) {
            if (ms < 0) ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
            guetteur.peinte->done(QDialog::Accepted);
        }
    });
    guet.start();
    chrono.start();
    montrer();
    return ms;
}

double Mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    InitialiserRuntime();
    TApplication application(argc, argv);
    InstallerAccessibilite();
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    GuetteurDePeinture guetteur;
    application.installEventFilter(&guetteur);

    struct Cas {
        const char* nom;
        std::function<void()> montrer;
    };
    const calc::EZeroDivide ligne;
    const calc::EConvertError ko = calc::ConversionError(std::string(1 << 10, '9'));
    const calc::EConvertError ko64 = calc::ConversionError(std::string(64 << 10, '9'));
    const calc::EConvertError mo = calc::ConversionError(std::string(1 << 20, '9'));
    const std::vector<Cas> cas = {
        {"QMessageBox, one line", [] {
             QMessageBox::critical(nullptr, Application->Title(),
                                   QStringLiteral("Division par zéro en virgule flottante."));
         }},
        {"error box, one line", [&] { Application->ReportError(ligne); }},
        {"error box, 1 KB display", [&] { Application->ReportError(ko); }},
        {"error box, 64 KB display", [&] { Application->ReportError(ko64); }},
        {"error box, 1 MB display", [&] { Application->ReportError(mo); }},
    };
    for (const Cas& c : cas) Chronometrer(c.montrer, guetteur);  // warm up
    std::vector<std::vector<double>> mesures(cas.size());
    for (int t = 0; t < tours; ++t)
        for (std::size_t i = 0; i < cas.size(); ++i) {
            const std::size_t k = (t % 2 == 0) ? i : cas.size() - 1 - i;
            mesures[k].push_back(Chronometrer(cas[k].montrer, guetteur));
        }
    const double base = Mediane(mesures[0]);
    const double ligneSeule = Mediane(mesures[1]);
    std::printf("time to open and paint the box, median of %d interleaved runs\n", tours);
    std::printf("%-26s %9s %14s %16s\n", "", "ms", "vs QMessageBox", "vs one-line box");
    for (std::size_t i = 0; i < cas.size(); ++i) {
        const double m = Mediane(mesures[i]);
        std::printf("%-26s %9.2f %14.2f %16.2f\n", cas[i].nom, m, m / base, m / ligneSeule);
    }
    return 0;
}
