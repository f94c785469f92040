#include "calculatrice.h"

#include <iterator>
#include <utility>

#include "exceptions.h"
#include "number_to_text.h"
#include "text_to_number.h"

namespace calc {

namespace {

constexpr std::string_view kLegendes[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                          ",", "+", "-", "x", "/", "=", "Clear", "CE"};

}  // namespace

std::string_view Legende(Touche touche) { return kLegendes[static_cast<std::size_t>(touche)]; }

std::optional<Touche> ToucheDeLegende(std::string_view legende) {
    for (std::size_t i = 0; i < std::size(kLegendes); ++i)
        if (kLegendes[i] == legende) return static_cast<Touche>(i);
    return std::nullopt;
}

Calculatrice::Branchement Calculatrice::Brancher(DisplayText& affichage, std::function<void()> gestionnaire) {
    Relier(affichage, std::move(gestionnaire));
    return Branchement(*this, affichage);
}

void Calculatrice::Relier(DisplayText& affichage, std::function<void()> gestionnaire) {
    Delier();
    affichage_ = &affichage;
    if (!gestionnaire) gestionnaire = [this] { EditChiffresChange(); };
    affichage.SetChangeHandler(std::move(gestionnaire));
}

void Calculatrice::Delier() {
    if (affichage_ != nullptr) affichage_->SetChangeHandler({});
    affichage_ = nullptr;
}

// A tie whose engine has since been given another display has nothing left
// to let go.
void Calculatrice::Branchement::Lacher() noexcept {
    if (moteur_ != nullptr && moteur_->affichage_ == affichage_) moteur_->Delier();
    moteur_ = nullptr;
    affichage_ = nullptr;
}

Calculatrice::Branchement::Branchement(Branchement&& autre) noexcept
    : moteur_(std::exchange(autre.moteur_, nullptr)), affichage_(std::exchange(autre.affichage_, nullptr)) {}

Calculatrice::Branchement& Calculatrice::Branchement::operator=(Branchement&& autre) noexcept {
    if (this != &autre) {
        Lacher();
        moteur_ = std::exchange(autre.moteur_, nullptr);
        affichage_ = std::exchange(autre.affichage_, nullptr);
    }
    return *this;
}

Calculatrice::Branchement::~Branchement() { Lacher(); }

void Calculatrice::Appuyer(Touche touche) {
    switch (touche) {
        case Touche::Zero:
        case Touche::Un:
        case Touche::Deux:
        case Touche::Trois:
        case Touche::Quatre:
        case Touche::Cinq:
        case Touche::Six:
        case Touche::Sept:
        case Touche::Huit:
        case Touche::Neuf:
        case Touche::Virgule: ToucheChiffre(Legende(touche).front()); return;
        case Touche::Plus:
        case Touche::Moins:
        case Touche::Mult:
        case Touche::Div: ToucheOperateur(Legende(touche)); return;
        case Touche::Resultat: ToucheResultat(); return;
        case Touche::Efface: ToucheEfface(); return;
        case Touche::CE: ToucheCE(); return;
    }
}

void Calculatrice::Ranger(double& operande, Extended valeur) {
    // From halfway between the largest double and 2^1024 on, rounding to
    // nearest gives infinity: that is where storing into a double overflows.
    Fautes fautes = 0;
    const double arrondi = VersDouble(valeur, &fautes);
    if ((fautes & kFauteDepassement) || valeur.EstInfini()) throw EOverflow();
    operande = arrondi;
}

Extended Calculatrice::Convertir() const { return TexteVersNombre(affichage_->Read(), separateur_); }

void Calculatrice::ToucheChiffre(char k) {
    if (ResultatAffiche == 0) affichage_->Write(affichage_->Read() + k);
    Ranger(Nombre2, Convertir());
    if (ResultatAffiche == 1) {
        affichage_->Write(std::string());
        affichage_->Write(std::string(1, k));
        ResultatAffiche = 0;
    }
}

void Calculatrice::ToucheOperateur(std::string_view o) {
    Ranger(Nombre1, Convertir());
    Operateur = o;
    ResultatAffiche = 0;
    affichage_->Write(std::string());
}

void Calculatrice::AfficherPuisRanger(Extended resultat) {
    affichage_->Write(NombreVersTexte(resultat, separateur_));
    Ranger(Nombre1, resultat);
}

void Calculatrice::ToucheResultat() {
    ResultatAffiche = 1;
    // Each result is computed afresh from the operands, which stay doubles:
    // one extended operation, one rounding.
    const Extended a = Nombre1;
    const Extended b = Nombre2;
    if (Operateur == "+") AfficherPuisRanger(a + b);
    if (Operateur == "-") AfficherPuisRanger(a - b);
    if (Operateur == "x") AfficherPuisRanger(a * b);
    if (Operateur == "/") {
        // The guard looks at the text shown, not at the divisor.
        if (affichage_->Read() == "0") {
            affichage_->Write("Math. error");
        } else {
            if (b == 0) {
                if (a == 0) throw EInvalidOp();
                throw EZeroDivide();
            }
            AfficherPuisRanger(a / b);
        }
    }
}

void Calculatrice::ToucheEfface() {
    ResultatAffiche = 0;
    affichage_->Write(std::string());
    Nombre1 = 0;
    Nombre2 = 0;
}

void Calculatrice::ToucheCE() {
    ResultatAffiche = 0;
    affichage_->Write(std::string());
}

void Calculatrice::EditChiffresChange() {
    if (affichage_->Read() == "A..Z") affichage_->Write("Text error");
    if (affichage_->Read() == "a..z") affichage_->Write("Text error");
}

}  // namespace calc
