#include "locale_separator.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace calc {

namespace {

// Languages whose usual decimal point is a comma. Languages not listed use a
// full stop, or one of several characters (Persian, Pashto), which falls back
// to "." all the same.
constexpr const char* kLanguesVirgule[] = {
    "af", "an", "ast", "az", "be", "bg", "br", "bs", "ca", "crh", "cs", "csb", "cv",
    "da", "de", "dsb", "el", "es", "et", "eu", "fi", "fo", "fr", "fur", "fy", "gl",
    "hr", "hsb", "hu", "hy", "id", "is", "it", "ka", "kk", "kl", "ky", "lb", "li",
    "lt", "lv", "mk", "mn", "nb", "nds", "nl", "nn", "no", "oc", "pl", "pt", "rm",
    "ro", "ru", "sc", "se", "sk", "sl", "sq", "sr", "sv", "tg", "tk", "tr", "tt",
    "uk", "uz", "vi", "wa",
};

// Territories that write a full stop where their language elsewhere uses a
// comma, and the other way round.
constexpr const char* kExceptionsPoint[] = {
    "de_CH", "de_LI", "fr_CH", "it_CH", "rm_CH", "es_DO", "es_GT", "es_HN", "es_MX",
    "es_NI", "es_PA", "es_PR", "es_SV", "es_US",
};
constexpr const char* kExceptionsVirgule[] = {"en_DK", "en_ZA"};

bool Contient(const char* const* debut, const char* const* fin, const std::string& cle) {
    for (const char* const* p = debut; p != fin; ++p)
        if (cle == *p) return true;
    return false;
}

}  // namespace

char SeparateurPourLocale(const char* nom) {
    if (nom == nullptr) return '.';
    // language[_territory][.codeset][@modifier]
    const std::string complet(nom);
    const std::string sansCodage = complet.substr(0, complet.find_first_of(".@"));
    const std::string langue = sansCodage.substr(0, sansCodage.find('_'));

    if (Contient(std::begin(kExceptionsPoint), std::end(kExceptionsPoint), sansCodage)) return '.';
    if (Contient(std::begin(kExceptionsVirgule), std::end(kExceptionsVirgule), sansCodage)) return ',';
    if (Contient(std::begin(kLanguesVirgule), std::end(kLanguesVirgule), langue)) return ',';
    return '.';
}

const char* LocaleNumerique(const char* lcAll, const char* lcNumeric, const char* lang) {
    for (const char* nom : {lcAll, lcNumeric, lang})
        if (nom != nullptr && *nom != '\0') return nom;
    return "C";
}

char LireSeparateurDecimal() {
    return SeparateurPourLocale(
        LocaleNumerique(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG")));
}

}  // namespace calc
