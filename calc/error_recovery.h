// What whoever catches an engine error does before anything else: after a
// floating-point fault, the environment goes back to the program's defaults
// with its flags cleared. The window's event guard and calc::Session both
// catch, and both begin here.
#pragma once

#include "exceptions.h"

namespace calc {

// Returns whether the environment was at its defaults when the error was
// caught. Only a fault (EMathError) is looked at and repaired; any other
// error leaves the environment alone and answers true.
bool RecoverAfter(const Exception& error);

}  // namespace calc
