// Key scripts (see calc/session.h for their tokens) run on a fresh engine,
// one JSON record per key.
#pragma once

#include <ostream>
#include <vector>

#include "session.h"

namespace replay {

// Runs the steps from the start state and writes one record per step, then
// one empty line.
void RunScript(const std::vector<calc::ScriptStep>& steps, char decimalSeparator, std::ostream& out);

}  // namespace replay
