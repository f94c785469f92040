#include "StartupGuard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

namespace {

char kNomParDefaut[] = "calculatrice";
int argcSeul = 1;
char* argvSeul[] = {kNomParDefaut, nullptr};
QtMessageHandler gestionnairePrecedent = nullptr;

// What Qt said while the application object was being built, held back: if
// the platform fails to start, the user reads our message alone; if it starts,
// the lines go out as Qt would have written them.
struct MessageRetenu {
    QtMsgType type;
    QByteArray categorie;
    QString texte;
};
QList<MessageRetenu>* messagesRetenus = nullptr;

// Someone debugging Qt's start-up asked for its lines: they go out at once.
bool DiagnosticsDemandes() {
    return qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") != 0 || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
}

void Transmettre(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (gestionnairePrecedent != nullptr) gestionnairePrecedent(type, contexte, message);
}

// Qt's fatal message while the application object is built is, in practice,
// the platform failing to start: no display to connect to.
void SurMessage(QtMsgType type, const QMessageLogContext& contexte, const QString& message) {
    if (type != QtFatalMsg) {
        if (messagesRetenus != nullptr && !DiagnosticsDemandes()) {
            messagesRetenus->append({type, QByteArray(contexte.category), message});
        } else {
            Transmettre(type, contexte, message);
        }
        return;
    }
    if (DiagnosticsDemandes()) Transmettre(type, contexte, message);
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
    delete messagesRetenus;
    messagesRetenus = new QList<MessageRetenu>;
    gestionnairePrecedent = qInstallMessageHandler(SurMessage);
    return argcSeul;
}

char** ArgvSansOptions() { return argvSeul; }

void FinConstruction() {
    const QtMessageHandler gestionnaire = gestionnairePrecedent;
    qInstallMessageHandler(gestionnaire);
    gestionnairePrecedent = nullptr;
    if (messagesRetenus == nullptr) return;
    const QList<MessageRetenu> retenus = std::move(*messagesRetenus);
    delete messagesRetenus;
    messagesRetenus = nullptr;
    if (gestionnaire == nullptr) return;
    for (const MessageRetenu& m : retenus) {
        const QMessageLogContext contexte(nullptr, 0, nullptr,
                                          m.categorie.isEmpty() ? nullptr : m.categorie.constData());
        gestionnaire(m.type, contexte, m.texte);
    }
}
