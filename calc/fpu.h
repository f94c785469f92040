// The floating-point environment of the process. No result of the engine
// depends on it: every extended operation is computed in integers and
// reports its faults in what it returns. The program still keeps the
// environment at its defaults, the C library's (every exception masked,
// round to nearest), putting them in place at start and again before an
// error box, so that nothing it calls from the platform runs under settings
// left by an earlier fault.
#pragma once

namespace calc {

// Puts the defaults back with every pending flag cleared.
void RestoreFloatingPointEnvironment();

// True when the rounding is to nearest, no exception traps and none of the
// three faults that count (invalid, zero divide, overflow) is pending.
bool FloatingPointEnvironmentIsDefault();

// Whether what glibc's fegetexcept() answers means that no exception traps:
// 0, or -1, the failure of a C library or processor that cannot trap at all
// (RISC-V, an ARM without a floating-point unit).
bool NoTraps(int traps);

}  // namespace calc
