#include "locale_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "locale_separator_table.h"

namespace calc {

namespace {

// One ASCII character is a separator; anything else gives way to ".".
char SeparateurDepuis(std::string_view point) {
    if (point.size() == 1 && point[0] > 0 && static_cast<unsigned char>(point[0]) < 0x80) return point[0];
    return '.';
}

const SeparateurDeLocale* Chercher(std::string_view nom) {
    const auto* debut = std::begin(kSeparateursDesLocales);
    const auto* fin = std::end(kSeparateursDesLocales);
    const auto* p = std::lower_bound(debut, fin, nom, [](const SeparateurDeLocale& e, std::string_view n) {
        return std::string_view(e.nom) < n;
    });
    return p != fin && std::string_view(p->nom) == nom ? p : nullptr;
}

}  // namespace

std::optional<char> SeparateurDeLaBibliothequeC(const char* nom) {
    if (nom == nullptr) return std::nullopt;
    const locale_t locale = newlocale(LC_NUMERIC_MASK, nom, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return std::nullopt;
    const char* point = nl_langinfo_l(RADIXCHAR, locale);
    const char separateur = SeparateurDepuis(point != nullptr ? point : "");
    freelocale(locale);
    return separateur;
}

char SeparateurDuTableau(const char* nom) {
    if (nom == nullptr) return '.';
    // language[_territory][.codeset][@modifier]: the codeset plays no part in
    // the decimal point; the modifier may ("sr_RS@latin"), when the table
    // has the locale with it.
    const std::string_view complet(nom);
    const std::string_view base = complet.substr(0, complet.find_first_of(".@"));
    const std::size_t arobase = complet.find('@');
    std::string_view modificateur =
        arobase == std::string_view::npos ? std::string_view() : complet.substr(arobase);
    modificateur = modificateur.substr(0, modificateur.find('.'));
    const std::string_view langue = base.substr(0, base.find('_'));

    if (!modificateur.empty()) {
        std::string avecModificateur(base);
        avecModificateur += modificateur;
        if (const auto* e = Chercher(avecModificateur)) return e->separateur;
    }
    if (const auto* e = Chercher(base)) return e->separateur;
    if (const auto* e = Chercher(langue)) return e->separateur;
    return '.';
}

bool SeparateurDuTableauConnait(const char* nom) { return nom != nullptr && Chercher(nom) != nullptr; }

char SeparateurPourLocale(const char* nom) {
    if (nom == nullptr || *nom == '\0') return '.';
    if (const std::optional<char> c = SeparateurDeLaBibliothequeC(nom)) return *c;
    return SeparateurDuTableau(nom);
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
