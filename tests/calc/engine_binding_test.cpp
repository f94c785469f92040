// How a display is tied to the engine: in one step with its display check,
// and let go when the tie goes, so that neither side is left pointing at the
// other; and how the engine holds its separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "calculatrice.h"
#include "display_text.h"
#include "exceptions.h"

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

// A holder's guard is given the check and runs it around its own work:
// here one that counts its runs, as the window's event guard catches errors.
TEST(EngineBinding, TheGuardRunsTheCheckOnEveryChange) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    int runs = 0;
    const auto connection = engine.Connect(display, [&](const std::function<void()>& check) {
        ++runs;
        check();
    });
    display.Write("a..z");
    EXPECT_EQ(display.Read(), "Text error");
    EXPECT_EQ(runs, 2);  // the user's text, then the check's replacement
    display.Write("Text error");
    EXPECT_EQ(runs, 2);  // an equal text is no change
}

// The engine reads the separator through its reference at every key, so it
// cannot be given a temporary that would be gone by then.
static_assert(std::is_constructible_v<calc::Calculatrice, const char&>);
static_assert(std::is_constructible_v<calc::Calculatrice, char&>);
static_assert(!std::is_constructible_v<calc::Calculatrice, char>);
static_assert(!std::is_constructible_v<calc::Calculatrice, const char>);

TEST(EngineBinding, ANewSeparatorAppliesFromTheNextKey) {
    calc::MemoryDisplay display;
    char separator = ',';
    calc::Calculatrice engine(separator);
    const auto connection = engine.Connect(display);
    engine.Press(calc::Key::One);
    engine.Press(calc::Key::Virgule);
    engine.Press(calc::Key::Five);
    EXPECT_EQ(engine.Nombre2, 1.5);
    separator = '.';
    EXPECT_THROW(engine.Press(calc::Key::Five), calc::EConvertError);
    EXPECT_EQ(display.Read(), "1,55");
    EXPECT_EQ(engine.Nombre2, 1.5);
}

TEST(EngineBinding, WhenTheTieGoesTheDisplayLosesItsHandler) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    int runs = 0;
    {
        const auto connection = engine.Connect(display, [&](const std::function<void()>& check) {
            ++runs;
            check();
        });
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
