#include "StartupGuard.h"

#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace {

char kNomParDefaut[] = "calculatrice";
int argcSeul = 1;
char* argvSeul[] = {kNomParDefaut, nullptr};
QtMessageHandler gestionnairePrecedent = nullptr;

// Qt's fatal message while the application object is built is, in practice,
// the platform failing to start: no display to connect to.
void SurMessage(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (gestionnairePrecedent != nullptr) gestionnairePrecedent(type, contexte, message);
    if (type != QtFatalMsg) return;
    std::fputs(
        "Calculatrice : impossible d'ouvrir la fenêtre, aucun affichage graphique n'est disponible "
        "(voir DISPLAY, WAYLAND_DISPLAY et QT_QPA_PLATFORM).\n",
        stderr);
    std::fflush(stderr);
    // Half-built, nothing to save or clean up: end here, with the start-up
    // failure's exit code rather than Qt's abort.
    _exit(1);
}

}  // namespace

int& ArgcSansOptions(char** argv) {
    if (argv != nullptr && argv[0] != nullptr) argvSeul[0] = argv[0];
    gestionnairePrecedent = qInstallMessageHandler(SurMessage);
    return argcSeul;
}

char** ArgvSansOptions() { return argvSeul; }

void FinConstruction() {
    qInstallMessageHandler(gestionnairePrecedent);
    gestionnairePrecedent = nullptr;
}
