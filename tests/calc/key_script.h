// A tiny key-script driver for engine tests: "[1][2][+]{1E300}[=]" pressed on
// a fresh engine, recording after each key what the window would show.
// Tokens: [0]..[9] [,] [+] [-] [x] [/] [=] [Clear] [CE], and {TEXT} for the
// user replacing the whole display by TEXT (Windows-1252 bytes, no escapes).
// Errors are caught per key, as the window's guard does, and the next key runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calculatrice.h"
#include "display_text.h"

namespace keys {

struct Outcome {
    std::string key;
    std::string display;
    double nombre1 = 0;
    double nombre2 = 0;
    std::string operateur;
    int resultat = 0;
    int changes = 0;        // runs of the display check during this key
    std::string error;      // kind, empty when the key succeeded
    std::string message;    // the error's message text
};

class Session {
public:
    explicit Session(char separateur = ',');
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Presses the keys of the script in order; one outcome per key.
    std::vector<Outcome> Press(std::string_view script);

    calc::Calculatrice& engine() { return engine_; }
    calc::MemoryDisplay& display() { return display_; }
    char separateur = ',';  // read by the engine at every conversion

private:
    calc::MemoryDisplay display_;
    calc::Calculatrice engine_;
    int changes_ = 0;
};

// The kinds of the errors raised by all but the last key, space-separated.
std::string EarlierErrors(const std::vector<Outcome>& outcomes);

}  // namespace keys
