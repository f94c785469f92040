/*
 * Captures the live calculator's state, works out what a key should do to such a state, and puts
 * states and broken rules into words for test messages. CurrentState reads Form1, and its result
 * can go to Predict, which runs the key on a session of its own and leaves the form alone.
 * BrokenInvariants reads Form1 directly.
 */
#include "EngineState.h"

#include <cmath>
#include <cstdint>

#include "DisplayEdit.h"
#include "BoxTexts.h"
#include "Runtime.h"
#include "Unit1.h"
#include "Windows1252Text.h"
#include "calculatrice.h"
#include "fpu.h"
#include "session.h"

QString Readable(const QString& text) {
    QString seen;
    for (const QChar c : text.left(60))
        seen += c.isPrint() && c != u'\\' ? QString(c)
                                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    return text.size() > 60 ? seen + QStringLiteral("...(%1 characters)").arg(text.size()) : seen;
}

QString Describe(const EngineState& state) {
    const QString text = Readable(FromWindows1252(state.display));
    // 17 significant digits tell any two doubles apart. The display text goes in last, because a
    // "%1" inside it would be taken for a placeholder by a later arg().
    return QStringLiteral("{Nombre1 %1, Nombre2 %2, Operateur \"%3\", ResultatAffiche %4, display \"%5\"}")
        .arg(state.nombre1, 0, 'g', 17)
        .arg(state.nombre2, 0, 'g', 17)
        .arg(QString::fromStdString(state.operateur))
        .arg(state.resultat)
        .arg(text);
}

EngineState CurrentState() { return calc::StateOf(Form1->Engine(), Form1->EditChiffres->Read()); }

QString BoxText(const std::string& message) { return FromWindows1252(TextWithPeriod(message)); }

QString AfterValidation(const QString& display) {
    if (display == QLatin1String("A..Z") || display == QLatin1String("a..z"))
        return QStringLiteral("Text error");
    return display;
}

Prediction Predict(const EngineState& before, const QString& caption) {
    calc::Session session(SeparateurDecimal);
    session.Type(before.display);
    calc::Calculatrice& engine = session.Engine();
    // Set after Type, so the session starts from these values whatever typing did to them.
    engine.Nombre1 = before.nombre1;
    engine.Nombre2 = before.nombre2;
    engine.Operateur = before.operateur;
    engine.ResultatAffiche = static_cast<std::uint8_t>(before.resultat);

    Prediction prediction;
    const calc::KeyOutcome issue = session.Press(caption.toStdString());
    if (!issue.kind.empty()) prediction.box = BoxText(issue.message);
    // Read whether or not the key failed, since a failing key has an expected state too.
    prediction.after = session.State();
    return prediction;
}

QString BrokenInvariants() {
    QStringList problems;
    if (Form1->Engine().ResultatAffiche > 1)
        problems << QStringLiteral("ResultatAffiche is %1").arg(Form1->Engine().ResultatAffiche);
    const std::string& o = Form1->Engine().Operateur;
    if (!(o.empty() || o == "+" || o == "-" || o == "x" || o == "/"))
        problems << QStringLiteral("Operateur is \"%1\"").arg(QString::fromStdString(o));
    if (!std::isfinite(Form1->Engine().Nombre1)) problems << QStringLiteral("Nombre1 is not finite");
    if (!std::isfinite(Form1->Engine().Nombre2)) problems << QStringLiteral("Nombre2 is not finite");
    if (!calc::FloatingPointEnvironmentIsDefault())
        problems << QStringLiteral("the floating-point environment is not the program's default");
    const QString display = Form1->EditChiffres->text();
    // "Text error" maps to itself, so a difference means one of the two letter texts is still
    // standing.
    if (AfterValidation(display) != display)
        problems << QStringLiteral("the display was left at \"%1\"").arg(display);
    return problems.join(QStringLiteral("; "));
}
