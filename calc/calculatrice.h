// The calculator's state and the effect of every key on it and on the display.
// The window calls in; the engine never calls the window. It reaches the
// display text only through DisplayText, and reads the decimal separator
// through a reference at each conversion, so a change applies from the next key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display_text.h"
#include "extended.h"

namespace calc {

class Calculatrice {
public:
    Calculatrice(DisplayText& affichage, const char& separateurDecimal)
        : affichage_(affichage), separateur_(separateurDecimal) {}

    // "0" to "9" and ",": k is the key's caption.
    void ToucheChiffre(char k);
    // "+", "-", "x", "/".
    void ToucheOperateur(std::string_view o);
    void ToucheResultat();  // "="
    void ToucheEfface();    // "Clear"
    void ToucheCE();        // "CE"
    // The display check, run by the holder on every change of the text.
    void EditChiffresChange();

    double Nombre1 = 0;
    double Nombre2 = 0;
    std::string Operateur;
    std::uint8_t ResultatAffiche = 0;

private:
    // Rounds to the nearest double; throws EOverflow, leaving the operand as
    // it was, when that double would be beyond the largest finite one.
    static void Ranger(double& operande, Extended valeur);
    Extended Convertir() const;
    void AfficherPuisRanger(Extended resultat);

    DisplayText& affichage_;
    const char& separateur_;
};

}  // namespace calc
