// Where the separator comes from on a POSIX system: the locale the
// environment names, through the C library or the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "locale_separator.h"

namespace {

TEST(LocaleSeparator, SeparatorOfALocaleName) {
    // The region can override the language: fr_FR gives a comma, fr_CH a full stop. The charset or
    // @ suffix does not change the answer for de_CH, and an unknown name such as xx_YY gives the
    // full stop.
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
    // Null stands for an unset variable, "" for one set to nothing; both pass the choice on to the
    // next, and "C" is the answer when none is left.
    const Case cases[] = {
        {"fr_FR.UTF-8", "en_US.UTF-8", "de_CH", "fr_FR.UTF-8"},
        {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"},
        {"", "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {nullptr, nullptr, "de_CH", "de_CH"},
        {nullptr, nullptr, nullptr, "C"},
        {"", "", "", "C"},
    };
    // Compares the characters; EXPECT_EQ would compare the two pointers.
    for (const Case& c : cases) EXPECT_STREQ(calc::NumericLocale(c.lcAll, c.lcNumeric, c.lang), c.chosen);
}

// The process environment itself, restored afterwards.
class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Copied, since later setenv calls may invalidate getenv's pointer; nullopt keeps an
            // unset variable apart from an empty one.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // saved_ was filled in the order of kNames, so the indexes match; a variable that was
        // unset is removed again, not left empty.
        for (std::size_t i = 0; i < std::size(kNames); ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        // The 1 lets setenv replace the value left by the row before.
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
    // "C" in LC_ALL counts as a choice, so the French LANG behind it is not consulted and the
    // result is '.'.
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", ','},  {nullptr, "en_US.UTF-8", "fr_FR.UTF-8", '.'},
        {"fr_FR.UTF-8", "en_US.UTF-8", nullptr, ','}, {"", "", "fr_BE.UTF-8", ','},
        {"C", nullptr, "fr_FR.UTF-8", '.'},      {nullptr, nullptr, nullptr, '.'},
        {"POSIX", "fr_FR", "fr_FR", '.'},
    };
    // Each row sets or clears all three variables, so neither the row before nor the caller's
    // environment shows through.
    for (const Case& c : cases) {
        Set("LC_ALL", c.lcAll);
        Set("LC_NUMERIC", c.lcNumeric);
        Set("LANG", c.lang);
        EXPECT_EQ(calc::ReadDecimalSeparator(), c.separator)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
