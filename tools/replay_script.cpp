/*
 * Plays the steps one at a time on a single session and, after each, writes the display and engine
 * state it left as one JSON line.
 */
#include "replay_script.h"

#include <string>

#include "json_out.h"

namespace replay {

void RunScript(const std::vector<calc::ScriptStep>& steps, char decimalSeparator, std::ostream& out) {
    calc::Session session(decimalSeparator);
    const calc::Calculatrice& engine = session.Engine();
    for (const calc::ScriptStep& step : steps) {
        const calc::KeyOutcome outcome = session.Play(step);
        // A bare null, without quotes, stays when the step reports no error kind; otherwise an
        // object replaces it.
        std::string error = "null";
        if (!outcome.kind.empty())
            error = "{\"kind\": \"" + outcome.kind + "\", \"message\": " + JsonString1252(outcome.message) + "}";
        out << "{\"key\": " << JsonString(step.written) << ", \"display\": " << JsonString1252(session.Display())
            << ", \"nombre1\": \"" << HexDouble(engine.Nombre1) << "\", \"nombre2\": \"" << HexDouble(engine.Nombre2)
            << "\", \"operateur\": " << JsonString1252(engine.Operateur)
            << ", \"resultat\": " << static_cast<int>(engine.ResultatAffiche) << ", \"changes\": " << outcome.changes
            << ", \"error\": " << error << "}\n";
    }
    // Ends this script's records, so even a script with no steps leaves a line.
    out << "\n";
}

}  // namespace replay
