// Where the decimal separator comes from: the user's numeric locale, named by
// LC_ALL, else LC_NUMERIC, else LANG (the first one set and not empty). When
// the locale is generated on the machine the C library gives its decimal
// point; otherwise a table drawn from the locales package's sources
// (scripts/gen_locale_separators.py) does, so the answer is the same whether
// or not the locale is generated.
#pragma once

#include <optional>

#include "read_separator.h"

namespace calc {

// The separator for a locale name such as "fr_FR.UTF-8" or "de_CH@euro": its
// decimal point when that is one ASCII character, else "." (also for "C",
// "POSIX", the empty name and names neither source knows).
char SeparatorForLocale(const char* name);

// The two sources on their own. The C library's answer is empty when it
// cannot load the locale's numeric conventions (not generated, unknown).
std::optional<char> SeparatorFromCLibrary(const char* name);
char SeparatorFromTable(const char* name);
// Whether the table has this exact name (a locale source's name, such as
// "sr_RS@latin"), rather than answering for its language or with ".".
bool SeparatorTableKnows(const char* name);

// The locale name in force for numbers, from the three variables as given
// (each may be null).
const char* NumericLocale(const char* lcAll, const char* lcNumeric, const char* lang);

// ReadDecimalSeparator (read_separator.h) reads the environment of the
// process through NumericLocale and SeparatorForLocale.

}  // namespace calc
