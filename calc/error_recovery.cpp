/*
 * Restores the floating-point environment after a math error, reporting how it was found.
 */
#include "error_recovery.h"

#include "fpu.h"

namespace calc {

bool RecoverAfter(const Exception& error) {
    if (dynamic_cast<const EMathError*>(&error) == nullptr) return true;
    // Read before the restore, which would hide it.
    const bool byDefault = FloatingPointEnvironmentIsDefault();
    RestoreFloatingPointEnvironment();
    return byDefault;
}

}  // namespace calc
