// The calculator's state and the effect of every key on it and on the display.
// The window calls in; the engine never calls the window. It reaches the
// display text only through DisplayText, and reads the decimal separator
// through a reference at each conversion, so a change applies from the next key.
#pragma once

#include <cstdint>
#include <functional>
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
        Relier(affichage, {});
    }
    explicit Calculatrice(const char& separateurDecimal) : separateur_(separateurDecimal) {}
    // The display's change handler refers to this object.
    Calculatrice(const Calculatrice&) = delete;
    Calculatrice& operator=(const Calculatrice&) = delete;

    // The tie between the engine and a display given through Brancher, held
    // by whoever owns the display: when it goes, the engine lets the display
    // go and the display loses its handler, so neither keeps a dangling
    // reference to the other.
    class Branchement {
    public:
        Branchement() = default;
        Branchement(Branchement&& autre) noexcept;
        Branchement& operator=(Branchement&& autre) noexcept;
        ~Branchement();

    private:
        friend class Calculatrice;
        Branchement(Calculatrice& moteur, DisplayText& affichage) : moteur_(&moteur), affichage_(&affichage) {}
        void Lacher() noexcept;
        Calculatrice* moteur_ = nullptr;
        DisplayText* affichage_ = nullptr;
    };

    // Takes affichage as the display and sets its change handler, in one
    // step: the display check, or gestionnaire where the holder runs its
    // events its own way (the window's handler runs the check under the
    // event guard). Nothing else sets a display's handler, so the display
    // cannot be bound without one, nor have it replaced afterwards.
    [[nodiscard]] Branchement Brancher(DisplayText& affichage, std::function<void()> gestionnaire = {});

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

    void Relier(DisplayText& affichage, std::function<void()> gestionnaire);
    void Delier();

    DisplayText* affichage_ = nullptr;
    const char& separateur_;
};

}  // namespace calc
