/*
 * Feeds key steps through one session and writes each record as a line of JSON. The session is
 * shared by the whole run, so the order of the steps matters.
 */
#include "replay_script.h"

#include <string>

#include "json_out.h"

namespace replay {

std::string JsonLine(const calc::StepRecord& record) {
    const calc::KeyOutcome& outcome = record.outcome;
    const calc::EngineState& after = record.after;
    std::string error = "null";
    // An empty kind leaves a bare null. The kind is inserted unescaped, so it must contain no
    // quote, backslash or control character.
    if (!outcome.kind.empty())
        error = "{\"kind\": \"" + outcome.kind + "\", \"message\": " + JsonString1252(outcome.message) + "}";
    // The doubles are quoted because hexadecimal, inf and nan are not JSON numbers.
    return "{\"key\": " + JsonString(record.key) + ", \"display\": " + JsonString1252(after.display) +
           ", \"nombre1\": \"" + HexDouble(after.nombre1) + "\", \"nombre2\": \"" + HexDouble(after.nombre2) +
           "\", \"operateur\": " + JsonString1252(after.operateur) + ", \"resultat\": " +
           std::to_string(after.resultat) + ", \"changes\": " + std::to_string(outcome.changes) +
           ", \"error\": " + error + "}";
}

void RunScript(const std::vector<calc::ScriptStep>& steps, char decimalSeparator, std::ostream& out) {
    calc::Session session(decimalSeparator);
    for (const calc::ScriptStep& step : steps) out << JsonLine(session.Record(step)) << "\n";
    out << "\n";
}

}  // namespace replay
