// The C library's decimal point for a locale, where the C library has the
// locales' data (a POSIX system). The browser's twin is
// c_library_separator_web.cpp.
#include <langinfo.h>
#include <locale.h>

#include "locale_separator.h"
#include "separator_rule.h"

namespace calc {

std::optional<char> SeparatorFromCLibrary(const char* name) {
    if (name == nullptr) return std::nullopt;
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return std::nullopt;
    const char* point = nl_langinfo_l(RADIXCHAR, locale);
    const char decimalSeparator = SeparatorFromSetting(point != nullptr ? point : "");
    freelocale(locale);
    return decimalSeparator;
}

}  // namespace calc
