// Which decimal-separator settings the conversions can use, wherever the
// setting comes from (a C library's locale, Windows' regional settings).
#pragma once

#include <string_view>

namespace calc {

// The separator for a setting as the system gives it (UTF-8): its one
// character when that is one ASCII character other than NUL, else "." (also
// for an empty setting, one of several characters or one outside ASCII,
// which the one-byte display text could not hold).
char SeparatorFromSetting(std::string_view setting);

}  // namespace calc
