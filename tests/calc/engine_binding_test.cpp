// How a display is tied to the engine: in one step with its change handler,
// and let go when the tie goes, so that neither side is left pointing at the
// other.
#include <gtest/gtest.h>

#include <string>

#include "calculatrice.h"
#include "display_text.h"

namespace {

const char kSeparator = ',';

TEST(EngineBinding, TheDisplayCheckComesWithTheDisplay) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    const auto connection = engine.Connect(display);
    display.Write("A..Z");
    EXPECT_EQ(display.Read(), "Text error");
    engine.Press(calc::Key::CE);
    engine.Press(calc::Key::Seven);
    EXPECT_EQ(display.Read(), "7");
    EXPECT_EQ(engine.Nombre2, 7.0);
}

// The holder's own handler replaces the bare check in the same call: here
// one that counts its runs and then runs the check, as the window's guard does.
TEST(EngineBinding, AHandlerGivenWithTheDisplayRunsOnEveryChange) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    int runs = 0;
    const auto connection = engine.Connect(display, [&] {
        ++runs;
        engine.EditChiffresChange();
    });
    display.Write("a..z");
    EXPECT_EQ(display.Read(), "Text error");
    EXPECT_EQ(runs, 2);  // the user's text, then the check's replacement
    display.Write("Text error");
    EXPECT_EQ(runs, 2);  // an equal text is no change
}

TEST(EngineBinding, WhenTheTieGoesTheDisplayLosesItsHandler) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    int runs = 0;
    {
        const auto connection = engine.Connect(display, [&] { ++runs; });
        display.Write("1");
    }
    display.Write("A..Z");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(display.Read(), "A..Z");
}

// A tie moved to its holder still lets go once, and binding another display
// lets the first one go.
TEST(EngineBinding, MovingAndRebindingLetGoOfTheEarlierDisplay) {
    calc::MemoryDisplay first;
    calc::MemoryDisplay second;
    calc::Calculatrice engine(kSeparator);
    calc::Calculatrice::Connection held;
    held = engine.Connect(first);
    auto other = engine.Connect(second);
    first.Write("A..Z");
    EXPECT_EQ(first.Read(), "A..Z");
    second.Write("A..Z");
    EXPECT_EQ(second.Read(), "Text error");
    // The first tie's engine is bound elsewhere now: letting it go must not
    // cut the second display's handler.
    held = calc::Calculatrice::Connection();
    second.Write("a..z");
    EXPECT_EQ(second.Read(), "Text error");
    engine.Press(calc::Key::CE);
    engine.Press(calc::Key::Eight);
    EXPECT_EQ(second.Read(), "8");
    EXPECT_EQ(first.Read(), "A..Z");
    EXPECT_EQ(engine.Nombre2, 8.0);
}

}  // namespace
