// How a display is tied to the engine: in one step with its display check,
// and let go when the tie goes, so that neither side is left pointing at the
// other; and how the engine holds its separator.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// A holder that shows the engine's texts but fails to show one of them: the
// window's field could, if out of memory.
class FailingDisplay final : public calc::DisplayText {
public:
    explicit FailingDisplay(std::string refused) : refused_(std::move(refused)) {}
    int shown = 0;

private:
    void Show(const std::string& text) override {
        if (text == refused_) throw std::runtime_error("cannot show " + text);
        ++shown;
    }
    std::string refused_;
};

// The engine runs its check itself; a holder's sink gets only what escaped
// it, and the write that changed the text returns normally.
TEST(EngineBinding, AFailedCheckGoesToTheSinkAndTheWriteReturns) {
    FailingDisplay display("Text error");
    calc::Calculatrice engine(kSeparator);
    std::vector<std::string> failures;
    const auto connection = engine.Connect(display, [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::runtime_error& e) {
            failures.emplace_back(e.what());
        }
    });
    EXPECT_NO_THROW(display.Write("a..z"));
    EXPECT_EQ(failures, std::vector<std::string>{"cannot show Text error"});
    // The check had begun its replacement: nothing is rolled back.
    EXPECT_EQ(display.Read(), "Text error");
    // A text the check lets through reaches no sink.
    display.Write("12");
    EXPECT_EQ(failures.size(), 1u);
}

// Without a sink the failure goes on up through the write, to whoever wrote.
TEST(EngineBinding, WithoutASinkTheFailureLeavesTheWrite) {
    FailingDisplay display("Text error");
    calc::Calculatrice engine(kSeparator);
    const auto connection = engine.Connect(display);
    EXPECT_THROW(display.Write("A..Z"), std::runtime_error);
}

// What a holder gives with its display can only receive a failure: a guard
// that would be handed the check, and could drop it, is refused.
static_assert(!std::is_constructible_v<calc::Calculatrice::ErrorSink,
                                       decltype([](const std::function<void()>&) {})>);
static_assert(!std::is_constructible_v<calc::Calculatrice::ErrorSink, decltype([](auto&) {})>);
static_assert(std::is_constructible_v<calc::Calculatrice::ErrorSink, decltype([](std::exception_ptr) {})>);

TEST(EngineBinding, ANewSeparatorAppliesFromTheNextKey) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(',');
    const auto connection = engine.Connect(display);
    engine.Press(calc::Key::One);
    engine.Press(calc::Key::Virgule);
    engine.Press(calc::Key::Five);
    EXPECT_EQ(engine.Nombre2, 1.5);
    engine.SetDecimalSeparator('.');
    EXPECT_THROW(engine.Press(calc::Key::Five), calc::EConvertError);
    EXPECT_EQ(display.Read(), "1,55");
    EXPECT_EQ(engine.Nombre2, 1.5);
}

TEST(EngineBinding, WhenTheTieGoesTheDisplayLosesItsHandler) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(kSeparator);
    {
        const auto connection = engine.Connect(display);
        display.Write("A..Z");
        EXPECT_EQ(display.Read(), "Text error");
    }
    display.Write("A..Z");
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
