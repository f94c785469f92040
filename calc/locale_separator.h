// Where the decimal separator comes from: the user's numeric locale, named by
// LC_ALL, else LC_NUMERIC, else LANG (the first one set and not empty). The
// answer comes from our own table of locale conventions, so it does not depend
// on which locales are generated on the machine.
#pragma once

namespace calc {

// The separator for a locale name such as "fr_FR.UTF-8" or "de_CH@euro": its
// decimal point when that is one character, else "." (also for "C", "POSIX",
// the empty name and names we do not know).
char SeparateurPourLocale(const char* nom);

// The locale name in force for numbers, from the three variables as given
// (each may be null).
const char* LocaleNumerique(const char* lcAll, const char* lcNumeric, const char* lang);

// Reads the environment of the process: the separator the program starts with.
char LireSeparateurDecimal();

}  // namespace calc
