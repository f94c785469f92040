// Where the separator comes from on Windows: the decimal symbol of a
// locale's regional settings, through the system's own locale data.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "locale_separator_windows.h"
#include "read_separator.h"

namespace {

TEST(WindowsSeparator, DecimalSymbolOfALocale) {
    const std::pair<const wchar_t*, char> cases[] = {
        {L"fr-FR", ','}, {L"fr-BE", ','}, {L"de-DE", ','}, {L"ru-RU", ','}, {L"pt-BR", ','},
        {L"en-US", '.'}, {L"en-GB", '.'}, {L"de-CH", '.'}, {L"ja-JP", '.'}, {L"zh-CN", '.'},
        {L"xx-YY", '.'},  // no such locale: the call fails
        {L"", '.'},       // the invariant locale
    };
    for (const auto& [name, separator] : cases) {
        const std::wstring wide(name);
        EXPECT_EQ(calc::SeparatorForWindowsLocale(name), separator) << std::string(wide.begin(), wide.end());
    }
}

// The program reads the user's default locale: a thread set to another one
// (as a library may do) changes nothing.
TEST(WindowsSeparator, TheUsersDefaultLocaleWhateverTheThreads) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    const char users = calc::SeparatorForWindowsLocale(name);
    const LCID saved = GetThreadLocale();
    const wchar_t* other = users == ',' ? L"en-US" : L"fr-FR";
    ASSERT_TRUE(SetThreadLocale(LocaleNameToLCID(other, 0)));
    const char read = calc::ReadDecimalSeparator();
    SetThreadLocale(saved);
    EXPECT_EQ(read, users);
}

}  // namespace
