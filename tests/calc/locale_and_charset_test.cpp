// Which separator a setting gives, and the Windows-1252 border crossings.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "separator_rule.h"
#include "windows1252.h"

namespace {

// The one-character rule, whatever system gave the setting.
TEST(SeparatorRule, OneAsciiCharacterElseFullStop) {
    const std::pair<std::string_view, char> cases[] = {
        {",", ','},
        {".", '.'},
        {"'", '\''},          // a character no locale uses still passes
        {";", ';'},
        {"", '.'},             // nothing read
        {std::string_view("\0", 1), '.'},
        {",,", '.'},           // two characters
        {" ,", '.'},
        {"\xD9\xAB", '.'},     // the Arabic decimal separator, U+066B
        {"\xE2\x80\xAF", '.'}, // a narrow no-break space, U+202F
        {"\xC2\xB7", '.'},     // a middle dot, U+00B7, which Windows-1252 has
        {"\x80", '.'},         // a byte outside ASCII on its own
    };
    for (const auto& [setting, separator] : cases)
        EXPECT_EQ(calc::SeparatorFromSetting(setting), separator) << testing::PrintToString(std::string(setting));
}

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(calc::Utf8ToWindows1252(calc::Windows1252ToUtf8(byte)), byte) << b;
    }
}

TEST(Windows1252, CodePointsOfTheUpperHalf) {
    const std::pair<unsigned char, char32_t> cases[] = {
        {0x80, U'\u20AC'}, {0x81, 0x81}, {0x8A, U'\u0160'}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90},
        {0x9C, U'\u0153'}, {0x9D, 0x9D}, {0x9F, U'\u0178'}, {0xA0, 0xA0}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    for (const auto& [byte, point] : cases) {
        EXPECT_EQ(calc::Windows1252ToUnicode(byte), point) << int{byte};
        EXPECT_EQ(calc::UnicodeToWindows1252(point), static_cast<char>(byte)) << int{byte};
    }
    EXPECT_EQ(calc::Windows1252ToUtf8("\x80\xE9\x81"), "\u20AC\u00E9\xC2\x81");
}

TEST(Windows1252, WhatItCannotHoldBecomesAQuestionMark) {
    const std::pair<std::string, std::string> cases[] = {
        {"\u00E9t\u00E9", "\xE9t\xE9"},
        {"\u0153uvre \u20AC", "\x9Cuvre \x80"},
        {"\u4E2D", "?"},                        // no such character
        {"\U0001F600!", "?!"},                  // four bytes, one character
        {"\u0080", "?"},                        // the C1 control 0x80 is the euro sign's byte
        {"a\xFF" "b", "a?b"},                   // a byte that starts nothing
        {"\x80", "?"},                          // a lone continuation byte
        {"\xC0\xAF", "??"},                     // an overlong form
        {"\xED\xA0\x80", "???"},                // a surrogate
        {"1,5\xC3", "1,5?"},                    // cut short at the end
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(calc::Utf8ToWindows1252(utf8), expected) << utf8;
    // A sequence cut short before valid text does not swallow that text.
    const std::string cut = calc::Utf8ToWindows1252("\xE2\x82" "5");
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.back(), '5');
    EXPECT_EQ(cut.find_first_not_of('?'), cut.size() - 1);
}

}  // namespace
