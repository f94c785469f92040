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

// Presses the keys of the script in order; one record per key, the one
// calc-replay prints. A script
// that does not parse throws std::invalid_argument.
std::vector<calc::StepRecord> Press(calc::Session& session, std::string_view script);

// The kinds of the errors raised by all but the last key, space-separated.
std::string EarlierErrors(const std::vector<calc::StepRecord>& outcomes);

}  // namespace keys
