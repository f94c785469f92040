// The engine on a memory display, key after key, as the window runs it but
// without one: for calc-replay, the tests, the fuzz checks and the benchmark.
// Each step catches the engine's errors (calc::Exception), putting the
// floating-point defaults back after a fault, and the next step runs. Unlike
// the window's guard it lets anything else (out of memory) go on up to its
// caller, which has no error box to show it in.
// Key scripts, one line of tokens separated by blanks:
//   [0]..[9] [,] [+] [-] [x] [/] [=] [Clear] [CE]   a key, by its caption
//   {TEXT}   the user replaces the whole display by TEXT, in UTF-8, where a
//            backslash before } or before another backslash escapes it
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculatrice.h"
#include "display_text.h"

namespace calc {

// What one step raised. The session's Press and Type return only this, so
// that a key costs no copy of the state; a StepRecord adds the state.
struct KeyOutcome {
    std::string kind;     // the error's kind, empty when the step completed
    std::string message;  // the error's message
    long changes = 0;     // runs of the display check during the step
    // After a floating-point fault: whether the step had left the
    // floating-point environment at its defaults, before they were put back.
    bool defaultEnvironmentAtFault = true;
};

// The engine's four values and its display text (Windows-1252), as they
// stand: of a session, or of the window (tests/monkey).
struct EngineState {
    std::string display;
    double nombre1 = 0;
    double nombre2 = 0;
    std::string operateur;
    int resultat = 0;

    // Exact: operands compared bit for bit, -0 and 0 told apart.
    bool SameValues(const EngineState& other) const;  // all but the display
    bool operator==(const EngineState& other) const { return SameValues(other) && display == other.display; }
};

EngineState StateOf(const Calculatrice& engine, const std::string& display);

// One step of a script and the state it left: the one record of a key that
// the engine tests, the fuzz checks and calc-replay's JSON lines are made of.
struct StepRecord {
    std::string key;  // the step as the script writes it
    KeyOutcome outcome;
    EngineState after;
};

struct ScriptStep {
    std::string written;        // the token exactly as written
    std::optional<Key> key;  // none: typed text
    std::string typed;          // the new display text, Windows-1252
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::optional<std::string> error;  // what is wrong, with its offset
};

ParsedScript ParseKeyScript(std::string_view script);

class Session {
public:
    explicit Session(char decimalSeparator = ',')
        : engine_(decimalSeparator), connection_(engine_.Connect(display_)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    KeyOutcome Press(Key key);
    // By caption; std::invalid_argument for one that is no key's.
    KeyOutcome Press(std::string_view caption);
    // The user replaces the whole display text.
    KeyOutcome Type(const std::string& text);
    KeyOutcome Play(const ScriptStep& step);
    StepRecord Record(const ScriptStep& step);

    EngineState State() const { return StateOf(engine_, display_.Read()); }

    const std::string& Display() const { return display_.Read(); }
    Calculatrice& Engine() { return engine_; }
    const Calculatrice& Engine() const { return engine_; }

    // A new reading of the regional settings: it applies from the next key.
    void SetSeparator(char separator) { engine_.SetDecimalSeparator(separator); }
    char Separator() const { return engine_.DecimalSeparator(); }

private:
    template <class Step>
    KeyOutcome Run(Step step);

    MemoryDisplay display_;
    Calculatrice engine_;
    Calculatrice::Connection connection_;
};

}  // namespace calc
