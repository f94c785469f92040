#include "ApplicationConstruction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

#include "BoxTexts.h"

namespace {

char kDefaultName[] = "calculatrice";
int argcOnly = 1;
char* argvOnly[] = {kDefaultName, nullptr};
QtMessageHandler previousHandler = nullptr;

// What Qt said while the application object was being built, held back: if
// the platform fails to start, the user reads our message alone; if it starts,
// the lines go out as Qt would have written them.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>* heldMessages = nullptr;

// Someone debugging Qt's start-up asked for its lines: they go out at once.
bool DiagnosticsRequested() {
    return qEnvironmentVariableIntValue("QT_DEBUG_PLUGINS") != 0 || qEnvironmentVariableIsSet("QT_LOGGING_RULES");
}

void Forward(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

// Qt's fatal message while the application object is built is, in practice,
// the platform failing to start: no display to connect to.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (heldMessages != nullptr && !DiagnosticsRequested()) {
            heldMessages->append({type, QByteArray(context.category), message});
        } else {
            Forward(type, context, message);
        }
        return;
    }
    if (DiagnosticsRequested()) Forward(type, context, message);
    std::fputs(kNoDisplayLine, stderr);
    std::fflush(stderr);
    // Half-built, nothing to save or clean up: end here, with the start-up
    // failure's exit code rather than Qt's abort.
    _exit(1);
}

}  // namespace

int& ArgcWithoutOptions(char** argv) {
    if (argv != nullptr && argv[0] != nullptr) argvOnly[0] = argv[0];
    delete heldMessages;
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(OnMessage);
    return argcOnly;
}

char** ArgvWithoutOptions() { return argvOnly; }

void FinishConstruction() {
    const QtMessageHandler handler = previousHandler;
    qInstallMessageHandler(handler);
    previousHandler = nullptr;
    if (heldMessages == nullptr) return;
    const QList<HeldMessage> held = std::move(*heldMessages);
    delete heldMessages;
    heldMessages = nullptr;
    if (handler == nullptr) return;
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                          m.category.isEmpty() ? nullptr : m.category.constData());
        handler(m.type, context, m.text);
    }
}
