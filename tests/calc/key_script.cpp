/*
 * Parses the whole script before any key reaches the session, so a malformed one leaves the
 * session untouched, then boils the records down to a list of error kinds.
 */
#include "key_script.h"

#include <stdexcept>

namespace keys {

std::vector<calc::StepRecord> Press(calc::Session& session, std::string_view script) {
    const calc::ParsedScript parsed = calc::ParseKeyScript(script);
    if (parsed.error) throw std::invalid_argument("bad key script: " + *parsed.error);
    std::vector<calc::StepRecord> outcomes;
    for (const calc::ScriptStep& step : parsed.steps) outcomes.push_back(session.Record(step));
    return outcomes;
}

std::string EarlierErrors(const std::vector<calc::StepRecord>& outcomes) {
    std::string kinds;
    // Written as k + 1 because size() - 1 would wrap around on an empty vector.
    for (std::size_t k = 0; k + 1 < outcomes.size(); ++k) {
        if (outcomes[k].outcome.kind.empty()) continue;
        if (!kinds.empty()) kinds += ' ';
        kinds += outcomes[k].outcome.kind;
    }
    return kinds;
}

}  // namespace keys
