#include "extended_hex.h"

#include <cmath>
#include <cstdint>

namespace calc {

std::string EcrireHexa(Extended x) {
    std::string out;
    if (x.Negatif()) out += '-';
    if (x.EstInfini()) return out + "inf";
    if (x.EstNan()) {
        // Refused encodings print as NaNs too, and without a sign when positive.
        return out + "nan";
    }
    static constexpr char kChiffres[] = "0123456789abcdef";
    const std::uint64_t sig = x.Significande();
    out += "0x";
    out += kChiffres[sig >> 60];
    std::uint64_t reste = sig << 4;
    if (reste != 0) {
        out += '.';
        while (reste != 0) {
            out += kChiffres[reste >> 60];
            reste <<= 4;
        }
    }
    int exposant;
    if (x.Exposant() == 0) {
        exposant = sig == 0 ? 0 : 1 - Extended::kBiais - 3;
    } else {
        exposant = x.Exposant() - Extended::kBiais - 3;
    }
    out += 'p';
    out += exposant < 0 ? '-' : '+';
    out += std::to_string(exposant < 0 ? -exposant : exposant);
    return out;
}

namespace {

char Minuscule(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool CommencePar(std::string_view texte, std::string_view mot) {
    if (texte.size() < mot.size()) return false;
    for (std::size_t i = 0; i < mot.size(); ++i)
        if (Minuscule(texte[i]) != mot[i]) return false;
    return true;
}

int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Minuscule(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Extended> LireHexa(std::string_view texte) {
    std::size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t' || texte[i] == '\n')) ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) negatif = texte[i++] == '-';
    const std::string_view reste = texte.substr(i);
    if (reste.size() == 3 && CommencePar(reste, "inf")) return negatif ? -Extended(HUGE_VAL) : Extended(HUGE_VAL);
    if (reste.size() == 8 && CommencePar(reste, "infinity")) return negatif ? -Extended(HUGE_VAL) : Extended(HUGE_VAL);
    if (reste.size() == 3 && CommencePar(reste, "nan"))
        return Extended::Champs(negatif, Extended::kExposantMax, 0xC000000000000000);
    if (!CommencePar(reste, "0x")) return std::nullopt;
    i += 2;

    // The first 128 significant bits, anything nonzero beyond them kept as a
    // sticky bit.
    Naturel128 bitsLus = 0;
    int nombreBits = 0;
    bool colle = false;
    std::int64_t decalage = 0;  // binary exponent of the last bit kept
    bool chiffres = false, point = false;
    for (; i < texte.size(); ++i) {
        const char c = texte[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        const int v = ValeurHexa(c);
        if (v < 0) break;
        chiffres = true;
        for (int b = 3; b >= 0; --b) {
            const unsigned bit = (static_cast<unsigned>(v) >> b) & 1;
            if (point) --decalage;
            if (nombreBits == 0 && bit == 0) continue;  // leading zeros
            if (nombreBits < 128) {
                bitsLus = (bitsLus << 1) | bit;
                ++nombreBits;
            } else {
                colle |= bit != 0;
                ++decalage;
            }
        }
    }
    if (!chiffres) return std::nullopt;
    std::int64_t exposant = 0;
    if (i < texte.size() && (texte[i] == 'p' || texte[i] == 'P')) {
        ++i;
        bool expNegatif = false;
        if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) expNegatif = texte[i++] == '-';
        bool un = false;
        for (; i < texte.size() && texte[i] >= '0' && texte[i] <= '9'; ++i) {
            un = true;
            if (exposant < 1'000'000) exposant = exposant * 10 + (texte[i] - '0');
        }
        if (!un) return std::nullopt;
        if (expNegatif) exposant = -exposant;
    }
    if (i != texte.size()) return std::nullopt;
    if (nombreBits == 0) return negatif ? -Extended() : Extended();

    // value = bitsLus * 2^(decalage + exposant); bring its leading bit to 127.
    bitsLus <<= 128 - nombreBits;
    std::int64_t e = decalage + exposant + nombreBits - 1;  // value = 1.xxx * 2^e
    if (e > 100000) e = 100000;
    if (e < -100000) e = -100000;
    auto bas = static_cast<std::uint64_t>(bitsLus);
    if (colle) bas |= 1;
    return ArrondirEtRanger(negatif, static_cast<int>(e) + Extended::kBiais, Haut(bitsLus), bas)
        .valeur;
}

}  // namespace calc
