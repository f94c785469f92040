// The calculator's state and the effect of every key on it and on the display.
// The window calls in; the engine never calls the window. It reaches the
// display text only through DisplayText, and reads the decimal separator
// through a reference at each conversion, so a change applies from the next key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display_text.h"
#include "extended.h"

namespace calc {

// The eighteen keys, named after their buttons. The fuzz target's encoding
// numbers them in this order.
enum class Touche : std::uint8_t {
    Zero, Un, Deux, Trois, Quatre, Cinq, Six, Sept, Huit, Neuf,
    Virgule, Plus, Moins, Mult, Div, Resultat, Efface, CE,
};

// "0".."9", ",", "+", "-", "x", "/", "=", "Clear", "CE".
std::string_view Legende(Touche touche);
// The key with that caption, exactly, if there is one.
std::optional<Touche> ToucheDeLegende(std::string_view legende);

class Calculatrice {
public:
    // The display is given at once, or later through Brancher (the window's
    // engine exists before its edit field); no key may come before it.
    Calculatrice(DisplayText& affichage, const char& separateurDecimal) : separateur_(separateurDecimal) {
        Brancher(affichage);
    }
    explicit Calculatrice(const char& separateurDecimal) : separateur_(separateurDecimal) {}
    // The display's change handler refers to this object.
    Calculatrice(const Calculatrice&) = delete;
    Calculatrice& operator=(const Calculatrice&) = delete;

    // Takes affichage as the display and installs the display check as its
    // change handler.
    void Brancher(DisplayText& affichage);

    // The one way a key is pressed. Errors leave it at the failing step.
    void Appuyer(Touche touche);

    // The display check, run on every change of the text.
    void EditChiffresChange();

    double Nombre1 = 0;
    double Nombre2 = 0;
    std::string Operateur;
    std::uint8_t ResultatAffiche = 0;

private:
    // "0" to "9" and ",": k is the key's caption.
    void ToucheChiffre(char k);
    // "+", "-", "x", "/".
    void ToucheOperateur(std::string_view o);
    void ToucheResultat();  // "="
    void ToucheEfface();    // "Clear"
    void ToucheCE();        // "CE"

    // Rounds to the nearest double; throws EOverflow, leaving the operand as
    // it was, when that double would be beyond the largest finite one.
    static void Ranger(double& operande, Extended valeur);
    Extended Convertir() const;
    void AfficherPuisRanger(Extended resultat);

    DisplayText* affichage_ = nullptr;
    const char& separateur_;
};

}  // namespace calc
