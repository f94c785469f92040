// Where the decimal separator comes from on Windows: the decimal symbol of
// the regional settings (LOCALE_SDECIMAL), which the user sets in the
// control panel, of the user's default locale.
#pragma once

namespace calc {

// The separator of a Windows locale named as "fr-FR" or "de-CH", with the
// one-character rule of SeparatorFromSetting; "." for a locale Windows does
// not know. A null name is the user's default locale.
char SeparatorForWindowsLocale(const wchar_t* name);

}  // namespace calc
