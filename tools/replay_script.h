// Key scripts (see calc/session.h for their tokens) run on a fresh engine,
// one JSON record per key.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "session.h"

namespace replay {

// One step's record as one JSON line, without its line end: the protocol's
// keys and their order, which scripts outside the project read.
std::string JsonLine(const calc::StepRecord& record);

// Runs the steps from the start state and writes one record per step, then
// one empty line.
void RunScript(const std::vector<calc::ScriptStep>& steps, char decimalSeparator, std::ostream& out);

}  // namespace replay
