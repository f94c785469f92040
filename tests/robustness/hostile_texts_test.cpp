// Display texts no one would type on purpose: a megabyte pasted, a hundred
// thousand digits, bytes outside the number syntax. The engine answers each
// with at most one clear error, quoting the text whole, and keeps its state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "exceptions.h"
#include "session.h"
#include "text_to_number.h"

namespace {

std::string ConversionMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

std::string Repeat(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size);
    while (text.size() < size) text += piece;
    text.resize(size);
    return text;
}

struct LongPaste {
    const char* name;
    std::string text;
    bool isNumber;
    double value;
};

void PrintTo(const LongPaste& paste, std::ostream* os) { *os << paste.name; }

class MegabytePaste : public testing::TestWithParam<LongPaste> {};

TEST_P(MegabytePaste, ThenAnOperatorKey) {
    const LongPaste& paste = GetParam();
    ASSERT_EQ(paste.text.size(), kMegabyte);
    calc::Session session;
    session.Press("5");
    session.Press("+");
    EXPECT_EQ(session.Type(paste.text).changes, 1);

    const auto outcome = session.Press("x");
    auto& engine = session.Engine();
    if (paste.isNumber) {
        EXPECT_EQ(outcome.kind, "");
        EXPECT_EQ(engine.Nombre1, paste.value);
        EXPECT_EQ(engine.Operateur, "x");
        EXPECT_EQ(session.Display(), "");
    } else {
        EXPECT_EQ(outcome.kind, "EConvertError");
        EXPECT_TRUE(outcome.message == ConversionMessage(paste.text)) << "the message does not quote the whole text";
        EXPECT_EQ(outcome.changes, 0);
        EXPECT_EQ(engine.Nombre1, 5);
        EXPECT_EQ(engine.Operateur, "+");
        EXPECT_EQ(engine.ResultatAffiche, 0);
        EXPECT_TRUE(session.Display() == paste.text);
    }
    // Still usable: a fresh entry computes as usual.
    session.Press("Clear");
    for (const char* key : {"2", "+", "3", "="}) EXPECT_EQ(session.Press(key).kind, "") << key;
    EXPECT_EQ(session.Display(), "5");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MegabytePaste,
    testing::Values(LongPaste{"Digits", Repeat("1234567890", kMegabyte), false, 0},
                    LongPaste{"Garbage", Repeat("12,3x\x01 ", kMegabyte), false, 0},
                    LongPaste{"ZerosWithANulAtTheEnd", Repeat("0", kMegabyte - 1) + '\0', false, 0},
                    LongPaste{"ZerosThenSeven", Repeat("0", kMegabyte - 3) + "7,5", true, 7.5},
                    LongPaste{"BlanksThenSeven", Repeat(" ", kMegabyte - 1) + "7", true, 7},
                    LongPaste{"LongFractionOfZeros", "0," + Repeat("0", kMegabyte - 3) + "1", true, 0}),
    [](const testing::TestParamInfo<LongPaste>& info) { return std::string(info.param.name); });

// A hundred thousand digits pasted, one more typed, then "=" and a digit key.
TEST(HundredThousandDigits, TooManyNinesFailWhileTheOperandsStay) {
    calc::Session session;
    session.Press("1");
    session.Press("+");
    const std::string nines(100000, '9');
    session.Type(nines);

    auto outcome = session.Press("9");  // the accumulation overflows: no number
    EXPECT_EQ(outcome.kind, "EConvertError");
    EXPECT_TRUE(outcome.message == ConversionMessage(nines + "9"));
    EXPECT_TRUE(session.Display() == nines + "9");
    EXPECT_EQ(session.Engine().Nombre2, 1);

    EXPECT_EQ(session.Press("=").kind, "");  // 1 + 1: the failed entry set nothing
    EXPECT_EQ(session.Display(), "2");
    EXPECT_EQ(session.Press("5").kind, "");
    EXPECT_EQ(session.Engine().Nombre2, 2);
    EXPECT_EQ(session.Display(), "5");
}

TEST(HundredThousandDigits, LeadingZerosAreJustZeros) {
    calc::Session session;
    session.Press("1");
    session.Press("+");
    session.Type(std::string(99999, '0') + "1");

    EXPECT_EQ(session.Press("2").kind, "");
    EXPECT_EQ(session.Engine().Nombre2, 12);
    EXPECT_EQ(session.Display().size(), 100001u);
    EXPECT_EQ(session.Press("=").kind, "");
    EXPECT_EQ(session.Display(), "13");
    EXPECT_EQ(session.Press("5").kind, "");
    EXPECT_EQ(session.Engine().Nombre2, 13);
    EXPECT_EQ(session.Display(), "5");
}

// Every byte that has no place in a number, whether a control character,
// NUL, one of the five bytes Windows-1252 leaves undefined, the no-break
// space or any other byte from 0x80 up, makes the text no number, wherever
// it stands.
TEST(StrangeBytes, NoByteOutsideTheSyntaxMakesANumber) {
    const std::string syntax = "0123456789+-eE ,";
    int checked = 0;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (syntax.find(c) != std::string::npos) continue;
        for (const std::string& text : {std::string(1, c), "1" + std::string(1, c), std::string(1, c) + "1",
                                        "1" + std::string(1, c) + "5"}) {
            try {
                calc::TexteVersNombre(text, ',');
                ADD_FAILURE() << "byte " << b << " converted in a text of " << text.size() << " bytes";
            } catch (const calc::EConvertError& e) {
                EXPECT_TRUE(e.Message() == ConversionMessage(text)) << "byte " << b;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 256 - 16);
}

struct StrangeText {
    const char* name;
    std::string text;
};

void PrintTo(const StrangeText& text, std::ostream* os) { *os << text.name; }

class StrangeTyped : public testing::TestWithParam<StrangeText> {};

// Typed into a pending calculation, the text fails at the operator and
// digit keys that read it, and the calculation goes on after "CE".
TEST_P(StrangeTyped, FailsWhereReadAndLosesNothing) {
    const std::string& text = GetParam().text;
    calc::Session session;
    for (const char* key : {"4", "+", "3"}) session.Press(key);
    session.Type(text);
    EXPECT_TRUE(session.Display() == text);

    auto outcome = session.Press("x");
    EXPECT_EQ(outcome.kind, "EConvertError");
    EXPECT_TRUE(outcome.message == ConversionMessage(text));
    outcome = session.Press("2");
    EXPECT_EQ(outcome.kind, "EConvertError");
    EXPECT_TRUE(outcome.message == ConversionMessage(text + "2"));
    EXPECT_TRUE(session.Display() == text + "2");

    auto& engine = session.Engine();
    EXPECT_EQ(engine.Nombre1, 4);
    EXPECT_EQ(engine.Nombre2, 3);
    EXPECT_EQ(engine.Operateur, "+");
    session.Press("CE");
    session.Press("2");
    EXPECT_EQ(session.Press("=").kind, "");
    EXPECT_EQ(session.Display(), "6");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrangeTyped,
    testing::Values(StrangeText{"Nul", std::string("\0", 1)}, StrangeText{"DigitNul", std::string("7\0", 2)},
                    StrangeText{"NulDigit", std::string("\0" "7", 2)}, StrangeText{"Tab", "\t7"},
                    StrangeText{"Escape", "\x1B[2J"}, StrangeText{"CarriageReturn", "7\r\n"},
                    StrangeText{"Undefined81", "\x81"}, StrangeText{"Undefined8D", "7\x8D"},
                    StrangeText{"Undefined8F", "\x8F" "7"}, StrangeText{"Undefined90", "1\x90" "5"},
                    StrangeText{"Undefined9D", "\x9D"}, StrangeText{"NoBreakSpace", "\xA0" "7"},
                    StrangeText{"SuperscriptTwo", "1\xB2"}, StrangeText{"Euro", "\x80"},
                    StrangeText{"Byte255", "\xFF"}, StrangeText{"Delete", "7\x7F"}),
    [](const testing::TestParamInfo<StrangeText>& info) { return std::string(info.param.name); });

}  // namespace
