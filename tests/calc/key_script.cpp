/*
 * Parses the whole script before pressing anything, so a malformed one throws while the session is
 * still untouched, then plays the steps in order and copies the display and the engine's fields
 * after each. EarlierErrors relies on that order to leave out the last key.
 */
#include "key_script.h"

#include <stdexcept>

namespace keys {

std::vector<Outcome> Press(calc::Session& session, std::string_view script) {
    const calc::ParsedScript parsed = calc::ParseKeyScript(script);
    if (parsed.error) throw std::invalid_argument("bad key script: " + *parsed.error);
    std::vector<Outcome> outcomes;
    const calc::Calculatrice& engine = session.Engine();
    for (const calc::ScriptStep& step : parsed.steps) {
        const calc::KeyOutcome done = session.Play(step);
        Outcome o;
        o.key = step.written;
        o.display = session.Display();
        o.nombre1 = engine.Nombre1;
        o.nombre2 = engine.Nombre2;
        o.operateur = engine.Operateur;
        o.resultat = engine.ResultatAffiche;
        o.changes = done.changes;
        o.error = done.kind;
        o.message = done.message;
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

std::string EarlierErrors(const std::vector<Outcome>& outcomes) {
    std::string kinds;
    // Written k + 1 < size() because size() is unsigned: size() - 1 would wrap round on an empty
    // vector.
    for (std::size_t k = 0; k + 1 < outcomes.size(); ++k) {
        if (outcomes[k].error.empty()) continue;
        if (!kinds.empty()) kinds += ' ';
        kinds += outcomes[k].error;
    }
    return kinds;
}

}  // namespace keys
