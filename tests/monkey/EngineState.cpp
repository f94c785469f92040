#include "EngineState.h"

#include <bit>
#include <cmath>

#include "DisplayEdit.h"
#include "Messages.h"
#include "Runtime.h"
#include "Unit1.h"
#include "Windows1252Text.h"
#include "calculatrice.h"
#include "fpu.h"
#include "session.h"

bool EngineState::SameValues(const EngineState& other) const {
    return std::bit_cast<std::uint64_t>(nombre1) == std::bit_cast<std::uint64_t>(other.nombre1) &&
           std::bit_cast<std::uint64_t>(nombre2) == std::bit_cast<std::uint64_t>(other.nombre2) &&
           operateur == other.operateur && resultatAffiche == other.resultatAffiche;
}

bool EngineState::operator==(const EngineState& other) const {
    return SameValues(other) && display == other.display;
}

QString Readable(const QString& text) {
    QString seen;
    for (const QChar c : text.left(60))
        seen += c.isPrint() && c != u'\\' ? QString(c)
                                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    return text.size() > 60 ? seen + QStringLiteral("...(%1 characters)").arg(text.size()) : seen;
}

QString EngineState::Describe() const {
    const QString text = Readable(FromWindows1252(display));
    return QStringLiteral("{Nombre1 %1, Nombre2 %2, Operateur \"%3\", ResultatAffiche %4, display \"%5\"}")
        .arg(nombre1, 0, 'g', 17)
        .arg(nombre2, 0, 'g', 17)
        .arg(QString::fromStdString(operateur))
        .arg(resultatAffiche)
        .arg(text);
}

EngineState CurrentState() {
    return {Form1->Engine().Nombre1, Form1->Engine().Nombre2, Form1->Engine().Operateur, Form1->Engine().ResultatAffiche,
            Form1->EditChiffres->Read()};
}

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
    engine.Nombre1 = before.nombre1;
    engine.Nombre2 = before.nombre2;
    engine.Operateur = before.operateur;
    engine.ResultatAffiche = before.resultatAffiche;

    Prediction prediction;
    const calc::KeyOutcome issue = session.Press(caption.toStdString());
    if (!issue.kind.empty()) prediction.box = BoxText(issue.message);
    prediction.after = {engine.Nombre1, engine.Nombre2, engine.Operateur, engine.ResultatAffiche,
                       session.Display()};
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
    if (AfterValidation(display) != display)
        problems << QStringLiteral("the display was left at \"%1\"").arg(display);
    return problems.join(QStringLiteral("; "));
}
