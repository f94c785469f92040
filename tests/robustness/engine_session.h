// An engine wired to a display as the window wires it, recording what each
// key does: the error it raised, if any, and how often the display changed.
#pragma once

#include <string>

#include "calculatrice.h"
#include "display_text.h"

namespace robustness {

struct KeyOutcome {
    std::string kind;     // empty when the key completed
    std::string message;  // the error's message
    int changes = 0;      // runs of the display check during the key
};

class EngineSession {
public:
    explicit EngineSession(char separator = ',');

    // "0".."9", ",", "+", "-", "x", "/", "=", "Clear", "CE".
    KeyOutcome Press(const std::string& key);
    // The user replaces the whole display text.
    KeyOutcome Type(const std::string& text);

    std::string Display() const { return display_.Read(); }
    calc::Calculatrice& Engine() { return engine_; }

private:
    template <class F>
    KeyOutcome Run(F action);

    calc::MemoryDisplay display_;
    char separator_;
    calc::Calculatrice engine_;
    int changes_ = 0;
};

}  // namespace robustness
