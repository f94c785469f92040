// The calculator as its keys see it: the engine's four values and the
// display text read through the engine's own holder (Windows-1252 bytes).
// What a key should do from a given state is worked out by a second engine
// on a memory display, so the window's routing of events is judged against
// the engine itself rather than against a copy of its rules.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

struct EtatMoteur {
    double nombre1 = 0;
    double nombre2 = 0;
    std::string operateur;
    std::uint8_t resultatAffiche = 0;
    std::string affichage;

    // Exact: operands compared bit for bit, -0 and 0 told apart.
    bool operator==(const EtatMoteur& autre) const;
    bool MemesValeurs(const EtatMoteur& autre) const;  // all but the display
    QString Decrire() const;
};

// Moteur and Form1's display, now.
EtatMoteur EtatActuel();

struct Prevision {
    EtatMoteur apres;
    // The text of the error box the key should open, if it should fail.
    std::optional<QString> boite;
};

// What the key captioned legende ("7", ",", "+", "=", "Clear", "CE") does
// from the state avant.
Prevision Prevoir(const EtatMoteur& avant, const QString& legende);

// The rules that hold between any two events whatever happened: the mode is
// 0 or 1, the operator one of the four or empty, the operands finite, the
// floating-point environment the program's own, and the display check has
// left no "A..Z" or "a..z" standing. Empty when all hold.
QString InvariantsNonTenus();

// A text fit for a report: what does not print is written \uXXXX, and a
// long text is cut after 60 characters, with its length.
QString Lisible(const QString& texte);

// The box text for an error message of the engine (Windows-1252), as the
// error display shows it.
QString TexteDeBoite(const std::string& message);

// The text the display check makes of a display text.
QString ApresVerification(const QString& affichage);
