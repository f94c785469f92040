/*
 * Wires an engine to an in-memory display and turns a thrown calc::Exception into a returned
 * outcome, so a session continues after an error. Press and Type both go through Run, which zeroes
 * the change counter that the display's handler increments.
 */
#include "engine_session.h"

#include "exceptions.h"
#include "fpu.h"

namespace robustness {

EngineSession::EngineSession(char separator) : separator_(separator), engine_(display_, separator_) {
    display_.SetChangeHandler([this] {
        // Counted before the check, so a check that throws still counts.
        ++changes_;
        engine_.EditChiffresChange();
    });
}

template <class F>
KeyOutcome EngineSession::Run(F action) {
    KeyOutcome outcome;
    changes_ = 0;
    try {
        action();
    } catch (const calc::Exception& e) {
        outcome.kind = e.Kind();
        outcome.message = e.Message();
        if (dynamic_cast<const calc::EMathError*>(&e) != nullptr) calc::RetablirEnvironnementFlottant();
    }
    outcome.changes = changes_;
    return outcome;
}

KeyOutcome EngineSession::Press(const std::string& key) {
    return Run([&] {
        if (key == "=") {
            engine_.ToucheResultat();
        } else if (key == "Clear") {
            engine_.ToucheEfface();
        } else if (key == "CE") {
            engine_.ToucheCE();
        } else if (key == "+" || key == "-" || key == "x" || key == "/") {
            engine_.ToucheOperateur(key);
        } else {
            // An empty key makes at() throw std::out_of_range, which Run does not catch.
            engine_.ToucheChiffre(key.at(0));
        }
    });
}

KeyOutcome EngineSession::Type(const std::string& text) {
    return Run([&] { display_.Write(text); });
}

}  // namespace robustness
