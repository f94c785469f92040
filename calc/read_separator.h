// The separator the program starts with, from the user's regional settings:
// the numeric locale of the environment on a POSIX system
// (locale_separator.cpp), the user's default locale on Windows
// (locale_separator_windows.cpp). The build takes one of the two.
#pragma once

namespace calc {

// The window and calc-replay both read it through here, at start and when
// the settings change.
char ReadDecimalSeparator();

}  // namespace calc
