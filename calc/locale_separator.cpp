/*
 * Picks the one character used as decimal separator. NumericLocale chooses a locale name,
 * SeparatorForLocale asks the C library about it first, and SeparatorFromTable answers when that
 * gives nothing, trying ever less specific names. Each path ends in a character, '.' being the
 * last resort.
 */
#include "locale_separator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "locale_separator_table.h"

namespace calc {

namespace {

// Binary search, so kLocaleSeparators must stay sorted by name in byte order. lower_bound only
// finds the first entry not less than name, hence the equality test.
const LocaleSeparator* Find(std::string_view name) {
    const auto* start = std::begin(kLocaleSeparators);
    const auto* end = std::end(kLocaleSeparators);
    const auto* p = std::lower_bound(start, end, name, [](const LocaleSeparator& e, std::string_view n) {
        return std::string_view(e.name) < n;
    });
    return p != end && std::string_view(p->name) == name ? p : nullptr;
}

}  // namespace

char SeparatorFromTable(const char* name) {
    if (name == nullptr) return '.';
    // language[_territory][.codeset][@modifier]: the codeset plays no part in
    // the decimal point; the modifier may ("sr_RS@latin"), when the table
    // has the locale with it.
    const std::string_view full(name);
    const std::string_view base = full.substr(0, full.find_first_of(".@"));
    const std::size_t atSign = full.find('@');
    std::string_view modifier =
        atSign == std::string_view::npos ? std::string_view() : full.substr(atSign);
    modifier = modifier.substr(0, modifier.find('.'));
    const std::string_view language = base.substr(0, base.find('_'));

    if (!modifier.empty()) {
        std::string withModifier(base);
        withModifier += modifier;
        if (const auto* e = Find(withModifier)) return e->decimalSeparator;
    }
    // From exact to general: "fr_XX.UTF-8" is looked up as "fr_XX", then as "fr".
    if (const auto* e = Find(base)) return e->decimalSeparator;
    if (const auto* e = Find(language)) return e->decimalSeparator;
    return '.';
}

bool SeparatorTableKnows(const char* name) { return name != nullptr && Find(name) != nullptr; }

char SeparatorForLocale(const char* name) {
    if (name == nullptr || *name == '\0') return '.';
    if (const std::optional<char> c = SeparatorFromCLibrary(name)) return *c;
    return SeparatorFromTable(name);
}

const char* NumericLocale(const char* lcAll, const char* lcNumeric, const char* lang) {
    for (const char* name : {lcAll, lcNumeric, lang})
        if (name != nullptr && *name != '\0') return name;
    return "C";
}

char ReadDecimalSeparator() {
    return SeparatorForLocale(
        NumericLocale(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG")));
}

}  // namespace calc
