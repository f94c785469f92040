#include "Windows1252Text.h"

#include "windows1252.h"

QString DepuisWindows1252(const std::string& octets) {
    QString texte;
    texte.reserve(static_cast<qsizetype>(octets.size()));
    for (const char c : octets)
        texte += QChar(static_cast<char16_t>(calc::Windows1252VersUnicode(static_cast<unsigned char>(c))));
    return texte;
}

std::string VersWindows1252(const QString& texte) {
    std::string octets;
    octets.reserve(static_cast<std::size_t>(texte.size()));
    for (qsizetype i = 0; i < texte.size(); ++i) {
        char32_t point = texte[i].unicode();
        if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
            ++i;
        }
        octets += calc::UnicodeVersWindows1252(point);
    }
    return octets;
}
