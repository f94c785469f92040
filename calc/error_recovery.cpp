#include "error_recovery.h"

#include "fpu.h"

namespace calc {

bool RemettreEnEtatApres(const Exception& erreur) {
    if (dynamic_cast<const EMathError*>(&erreur) == nullptr) return true;
    const bool parDefaut = EnvironnementFlottantParDefaut();
    RetablirEnvironnementFlottant();
    return parDefaut;
}

}  // namespace calc
