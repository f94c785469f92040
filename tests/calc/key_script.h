// Key scripts for engine tests: "[1][2][+]{1E300}[=]" pressed on a session,
// recording after each key what the window would show. The tokens are
// calc-replay's (calc/session.h). Errors are caught per key, as the window's
// guard does, and the next key runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session.h"

namespace keys {

struct Outcome {
    std::string key;
    std::string display;
    double nombre1 = 0;
    double nombre2 = 0;
    std::string operateur;
    int resultat = 0;
    long changes = 0;       // runs of the display check during this key
    std::string error;      // kind, empty when the key succeeded
    std::string message;    // the error's message text
};

// Presses the keys of the script in order; one outcome per key. A script
// that does not parse throws std::invalid_argument.
std::vector<Outcome> Press(calc::Session& session, std::string_view script);

// The kinds of the errors raised by all but the last key, space-separated.
std::string EarlierErrors(const std::vector<Outcome>& outcomes);

}  // namespace keys
