// The display check replaces exactly the whole texts "A..Z" and "a..z" by
// "Text error", also when they are typed one character at a time, and
// touches nothing else.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "session.h"

namespace {

struct Typing {
    const char* name;
    std::string characters;        // typed one by one at the end of the display
    std::string finalDisplay;
    std::size_t replacedAfter;     // characters typed when "Text error" appears (0: never)
};

void PrintTo(const Typing& typing, std::ostream* os) { *os << typing.name; }

class TypedByCharacter : public testing::TestWithParam<Typing> {};

TEST_P(TypedByCharacter, OnlyTheExactWholeTextIsReplaced) {
    const Typing& typing = GetParam();
    calc::Session session;
    for (const char* key : {"9", "x", "4"}) session.Press(key);
    session.Type("");  // the user deletes the entry, then types
    for (std::size_t i = 0; i < typing.characters.size(); ++i) {
        const std::string next = session.Display() + typing.characters[i];
        const auto outcome = session.Type(next);
        EXPECT_EQ(outcome.kind, "");
        if (i + 1 == typing.replacedAfter) {
            EXPECT_EQ(session.Display(), "Text error") << "after " << i + 1 << " characters";
            EXPECT_EQ(outcome.changes, 2);  // the typed text, then its replacement
        } else {
            EXPECT_EQ(session.Display(), next) << "after " << i + 1 << " characters";
            EXPECT_EQ(outcome.changes, 1);
        }
    }
    EXPECT_EQ(session.Display(), typing.finalDisplay);

    auto& engine = session.Engine();
    EXPECT_EQ(engine.Nombre1, 9);
    EXPECT_EQ(engine.Nombre2, 4);
    EXPECT_EQ(engine.Operateur, "x");
    EXPECT_EQ(engine.ResultatAffiche, 0);
    EXPECT_EQ(session.Press("=").kind, "");
    EXPECT_EQ(session.Display(), "36");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedByCharacter,
    testing::Values(Typing{"UpperCase", "A..Z", "Text error", 4}, Typing{"LowerCase", "a..z", "Text error", 4},
                    Typing{"MoreAfter", "A..Zq", "Text errorq", 4}, Typing{"MixedCase", "A..z", "A..z", 0},
                    Typing{"OtherMixedCase", "a..Z", "a..Z", 0}, Typing{"LeadingBlank", " A..Z", " A..Z", 0},
                    Typing{"ThreeDots", "A...Z", "A...Z", 0}, Typing{"Doubled", "AA..Z", "AA..Z", 0},
                    Typing{"Alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0},
                    Typing{"NumberWithExponent", "1E300", "1E300", 0}),
    [](const testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

// The replacement is a text like any other: the keys that read it fail.
TEST(TextError, IsThenRefusedByTheKeysThatReadIt) {
    calc::Session session;
    session.Press("7");
    session.Type("A..Z");
    ASSERT_EQ(session.Display(), "Text error");

    auto outcome = session.Press("+");
    EXPECT_EQ(outcome.kind, "EConvertError");
    EXPECT_EQ(outcome.message, "'Text error' n'est pas une valeur en virgule flottante correcte");
    EXPECT_EQ(session.Engine().Operateur, "");
    outcome = session.Press("5");
    EXPECT_EQ(outcome.kind, "EConvertError");
    EXPECT_EQ(session.Display(), "Text error5");
    EXPECT_EQ(session.Engine().Nombre2, 7);
}

}  // namespace
