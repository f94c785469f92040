// What the run-time puts in place before the application object exists:
// the floating-point settings and the decimal separator of the regional
// settings.
#pragma once

// The separator every conversion of the display text uses. The window gives
// it to its engine at every key, so a new reading applies from the next key.
extern char SeparateurDecimal;

// Start-up, before anything else: the program's floating-point defaults with
// no pending flag, then the separator as the locale gives it.
void InitializeRuntime();

// Reads the separator again (on a locale change), the same way as at start.
void RereadDecimalSeparator();
