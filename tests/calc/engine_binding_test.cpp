// How a display is tied to the engine: in one step with its change handler,
// and let go when the tie goes, so that neither side is left pointing at the
// other.
#include <gtest/gtest.h>

#include <string>

#include "calculatrice.h"
#include "display_text.h"

namespace {

const char kSeparateur = ',';

TEST(EngineBinding, TheDisplayCheckComesWithTheDisplay) {
    calc::MemoryDisplay affichage;
    calc::Calculatrice moteur(kSeparateur);
    const auto branchement = moteur.Brancher(affichage);
    affichage.Write("A..Z");
    EXPECT_EQ(affichage.Read(), "Text error");
    moteur.Appuyer(calc::Touche::CE);
    moteur.Appuyer(calc::Touche::Sept);
    EXPECT_EQ(affichage.Read(), "7");
    EXPECT_EQ(moteur.Nombre2, 7.0);
}

// The holder's own handler replaces the bare check in the same call: here
// one that counts its runs and then runs the check, as the window's guard does.
TEST(EngineBinding, AHandlerGivenWithTheDisplayRunsOnEveryChange) {
    calc::MemoryDisplay affichage;
    calc::Calculatrice moteur(kSeparateur);
    int runs = 0;
    const auto branchement = moteur.Brancher(affichage, [&] {
        ++runs;
        moteur.EditChiffresChange();
    });
    affichage.Write("a..z");
    EXPECT_EQ(affichage.Read(), "Text error");
    EXPECT_EQ(runs, 2);  // the user's text, then the check's replacement
    affichage.Write("Text error");
    EXPECT_EQ(runs, 2);  // an equal text is no change
}

TEST(EngineBinding, WhenTheTieGoesTheDisplayLosesItsHandler) {
    calc::MemoryDisplay affichage;
    calc::Calculatrice moteur(kSeparateur);
    int runs = 0;
    {
        const auto branchement = moteur.Brancher(affichage, [&] { ++runs; });
        affichage.Write("1");
    }
    affichage.Write("A..Z");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(affichage.Read(), "A..Z");
}

// A tie moved to its holder still lets go once, and binding another display
// lets the first one go.
TEST(EngineBinding, MovingAndRebindingLetGoOfTheEarlierDisplay) {
    calc::MemoryDisplay premier;
    calc::MemoryDisplay second;
    calc::Calculatrice moteur(kSeparateur);
    calc::Calculatrice::Branchement tenu;
    tenu = moteur.Brancher(premier);
    auto autre = moteur.Brancher(second);
    premier.Write("A..Z");
    EXPECT_EQ(premier.Read(), "A..Z");
    second.Write("A..Z");
    EXPECT_EQ(second.Read(), "Text error");
    // The first tie's engine is bound elsewhere now: letting it go must not
    // cut the second display's handler.
    tenu = calc::Calculatrice::Branchement();
    second.Write("a..z");
    EXPECT_EQ(second.Read(), "Text error");
    moteur.Appuyer(calc::Touche::CE);
    moteur.Appuyer(calc::Touche::Huit);
    EXPECT_EQ(second.Read(), "8");
    EXPECT_EQ(premier.Read(), "A..Z");
    EXPECT_EQ(moteur.Nombre2, 8.0);
}

}  // namespace
