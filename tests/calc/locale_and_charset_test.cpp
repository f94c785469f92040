// Where the separator comes from, and the Windows-1252 border crossings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "locale_separator.h"
#include "windows1252.h"

namespace {

TEST(LocaleSeparator, SeparatorOfALocaleName) {
    const std::pair<const char*, char> cases[] = {
        {"fr_FR.UTF-8", ','}, {"fr_FR", ','},       {"fr", ','},          {"de_DE.UTF-8", ','},
        {"de_CH", '.'},       {"de_CH.UTF-8", '.'}, {"de_CH@euro", '.'},  {"fr_CH.UTF-8", '.'},
        {"en_US.UTF-8", '.'}, {"en_GB", '.'},       {"ja_JP.eucJP", '.'}, {"ru_RU.KOI8-R", ','},
        {"C", '.'},           {"POSIX", '.'},       {"C.UTF-8", '.'},     {"", '.'},
        {"xx_YY", '.'},       {"fa_IR", '.'},
    };
    for (const auto& [name, separator] : cases) EXPECT_EQ(calc::SeparatorForLocale(name), separator) << name;
    EXPECT_EQ(calc::SeparatorForLocale(nullptr), '.');
}

TEST(LocaleSeparator, LcAllThenLcNumericThenLangEmptyValuesSkipped) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        const char* chosen;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "en_US.UTF-8", "de_CH", "fr_FR.UTF-8"},
        {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"},
        {"", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {nullptr, nullptr, "de_CH", "de_CH"},
        {nullptr, nullptr, nullptr, "C"},
        {"", "", "", "C"},
    };
    for (const Case& c : cases) EXPECT_STREQ(calc::NumericLocale(c.lcAll, c.lcNumeric, c.lang), c.chosen);
}

// The process environment itself, restored afterwards.
class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(Environment, SeparatorReadFromTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        char separator;
    };
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", ','},  {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", '.'},
        {"fr_FR.UTF-8", "en_US.UTF-8", nullptr, ','}, {"", "", "fr_BE.UTF-8", ','},
        {"C", nullptr, "fr_FR.UTF-8", '.'},      {nullptr, nullptr, nullptr, '.'},
        {"POSIX", "fr_FR", "fr_FR", '.'},
    };
    for (const Case& c : cases) {
        Set("LC_ALL", c.lcAll);
        Set("LC_NUMERIC", c.lcNumeric);
        Set("LANG", c.lang);
        EXPECT_EQ(calc::ReadSeparateurDecimal(), c.separator)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " " << (c.lang ? c.lang : "-");
    }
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
