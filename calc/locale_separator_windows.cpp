#include "locale_separator_windows.h"

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <iterator>
#include <string_view>

#include "read_separator.h"
#include "separator_rule.h"

namespace calc {

char SeparatorForWindowsLocale(const wchar_t* name) {
    // LOCALE_SDECIMAL holds at most three characters and the terminator.
    wchar_t setting[8] = {};
    const int length = GetLocaleInfoEx(name != nullptr ? name : LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, setting,
                                       static_cast<int>(std::size(setting)));
    if (length <= 1) return '.';  // unknown locale, or an empty setting
    // The rule reads UTF-8: a character beyond ASCII then takes several
    // bytes and gives way to ".", as on every other system.
    char utf8[32] = {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, setting, length - 1, utf8, static_cast<int>(sizeof utf8) - 1,
                                          nullptr, nullptr);
    if (bytes <= 0) return '.';
    return SeparatorFromSetting(std::string_view(utf8, static_cast<std::size_t>(bytes)));
}

char ReadDecimalSeparator() { return SeparatorForWindowsLocale(nullptr); }

}  // namespace calc
