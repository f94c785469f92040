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

bool RamenerAWindows1252(QString& texte, int& position) {
    qsizetype i = 0;
    const qsizetype n = texte.size();
    // Most texts hold nothing to change: look before copying.
    while (i < n && texte[i].unicode() < 0x80) ++i;
    if (i == n) return false;
    QString resultat = texte.left(i);
    resultat.reserve(n);
    bool change = false;
    int nouvellePosition = position;
    for (; i < n; ++i) {
        char32_t point = texte[i].unicode();
        const bool paire = texte[i].isHighSurrogate() && i + 1 < n && texte[i + 1].isLowSurrogate();
        if (paire) point = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
        if (point != u'?' && calc::UnicodeVersWindows1252(point) == '?') {
            resultat += u'?';
            change = true;
            if (paire) {
                if (i + 1 < position) --nouvellePosition;
                ++i;
            }
        } else {
            resultat += texte[i];
        }
    }
    if (!change) return false;
    texte = std::move(resultat);
    position = nouvellePosition;
    return true;
}
