// A browser's C library has no locale data: it accepts every name and
// answers with the C conventions. The table answers instead, for the
// browser's language, which emscripten hands over as LANG ("fr-FR" as
// "fr_FR.UTF-8").
#include "locale_separator.h"

namespace calc {

std::optional<char> SeparatorFromCLibrary(const char*) { return std::nullopt; }

}  // namespace calc
