#include "extended_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "extended_hex.h"
#include "x87_operations.h"

namespace fuzzcheck {

namespace {

using calc::Extended;
using calc::Fautes;
using calc::Resultat;

Extended Lire(const std::uint8_t* octets) {
    x87::Valeur80 v;
    std::memcpy(&v.significande, octets, 8);
    std::memcpy(&v.signeExposant, octets + 8, 2);
    return x87::DepuisMemoire(v);
}

std::string Hexa(Fautes f) {
    char texte[8];
    std::snprintf(texte, sizeof texte, "0x%02x", static_cast<unsigned>(f));
    return texte;
}

std::string Decrire(const Resultat& type, const x87::Sortie& temoin) {
    return "type " + x87::Champs(type.valeur) + " faults " + Hexa(type.fautes) + ", x87 " + x87::Champs(temoin.valeur) +
           " faults " + Hexa(temoin.fautes);
}

std::string Binaire(int op, Extended a, Extended b) {
    static constexpr x87::Operation kOps[] = {x87::Operation::Plus, x87::Operation::Moins, x87::Operation::Fois,
                                              x87::Operation::Divise};
    static constexpr Resultat (*kType[])(Extended, Extended) = {calc::Additionner, calc::Soustraire, calc::Multiplier,
                                                                 calc::Diviser};
    const Resultat type = kType[op](a, b);
    const x87::Sortie temoin = x87::Binaire(kOps[op], a, b);
    if (type.valeur.MemesBits(temoin.valeur) && type.fautes == temoin.fautes) return "";
    return std::string(1, "+-x/"[op]) + ": " + Decrire(type, temoin);
}

}  // namespace

std::string CheckExtendedAgainstX87(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return "";
    std::uint8_t octets[20] = {};
    std::memcpy(octets, data + 1, size - 1 < sizeof octets ? size - 1 : sizeof octets);
    const Extended a = Lire(octets), b = Lire(octets + 10);
    std::string ecart;
    switch (data[0] % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
        ecart = Binaire(data[0] % 12, a, b);
        break;
    case 4: {
        const Resultat type = calc::ArrondirEntier(a);
        const x87::Sortie temoin = x87::ArrondirEntier(a);
        if (!type.valeur.MemesBits(temoin.valeur) || type.fautes != temoin.fautes) ecart = "frndint: " + Decrire(type, temoin);
        break;
    }
    case 5: {
        Fautes fautes = 0;
        const double d = calc::VersDouble(a, &fautes);
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        const x87::SortieDouble temoin = x87::VersDouble(a);
        if (bits != temoin.bits || fautes != temoin.fautes) {
            char texte[96];
            std::snprintf(texte, sizeof texte, "fstp m64: type 0x%016llx faults %s, x87 0x%016llx faults %s",
                          static_cast<unsigned long long>(bits), Hexa(fautes).c_str(),
                          static_cast<unsigned long long>(temoin.bits), Hexa(temoin.fautes).c_str());
            ecart = texte;
        }
        break;
    }
    case 6: {
        const x87::SortieComparaison temoin = x87::Comparer(a, b);
        const auto ordre = a <=> b;
        const bool juste = temoin.ordre == x87::Ordre::Inferieur   ? ordre < 0 && a < b && a != b
                           : temoin.ordre == x87::Ordre::Egal      ? ordre == 0 && a == b && a <= b && a >= b
                           : temoin.ordre == x87::Ordre::Superieur ? ordre > 0 && a > b && a != b
                                                                   : !(ordre < 0 || ordre == 0 || ordre > 0) && !(a == b);
        if (!juste) ecart = "fucom: order " + std::to_string(static_cast<int>(temoin.ordre)) + " on the x87";
        break;
    }
    case 7: {
        const x87::Sortie temoin = x87::Opposer(a);
        if (!(-a).MemesBits(temoin.valeur) || temoin.fautes != 0) ecart = "fchs: " + Decrire({-a, 0}, temoin);
        break;
    }
    case 8: {
        std::uint64_t bits;
        std::memcpy(&bits, octets, sizeof bits);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const x87::Sortie temoin = x87::DepuisDouble(bits);
        const bool signalant = (bits & 0x7FF0000000000000) == 0x7FF0000000000000 &&
                               (bits & 0x000FFFFFFFFFFFFF) != 0 && (bits & 0x0008000000000000) == 0;
        // The constructor reports no fault; the x87 raises invalid on a
        // signalling NaN only (the denormal flag is not compared).
        if (!Extended(d).MemesBits(temoin.valeur) || temoin.fautes != (signalant ? calc::kFauteInvalide : 0))
            ecart = "fld m64: " + Decrire({Extended(d), 0}, temoin);
        break;
    }
    case 9: {
        std::int64_t n;
        std::memcpy(&n, octets, sizeof n);
        const x87::Sortie temoin = x87::DepuisEntier(n);
        if (!Extended::DepuisEntier(n).MemesBits(temoin.valeur) || temoin.fautes != 0)
            ecart = "fild: " + Decrire({Extended::DepuisEntier(n), 0}, temoin);
        break;
    }
    case 10: {
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "%La", x87::VersLongDouble(a));
        const std::string ecrit = calc::EcrireHexa(a);
        if (ecrit != attendu) ecart = "%La: type \"" + ecrit + "\", printf \"" + attendu + "\"";
        break;
    }
    default: {
        // Every value written reads back as itself (a NaN as the quiet NaN
        // of its sign, as strtold reads "nan").
        const std::string texte = calc::EcrireHexa(a);
        const std::optional<Extended> lu = calc::LireHexa(texte);
        Extended attendu = a;
        if (a.EstNan()) attendu = Extended::Champs(a.Negatif(), Extended::kExposantMax, 0xC000000000000000);
        else if (a.Exposant() == 0 && (a.Significande() & Extended::kBitEntier))
            attendu = Extended::Champs(a.Negatif(), 1, a.Significande());  // a pseudo-denormal reads as its normal
        char reference[64];
        std::snprintf(reference, sizeof reference, "%La", x87::VersLongDouble(a));
        const Extended parLaLibC = x87::DepuisLongDouble(std::strtold(reference, nullptr));
        if (!lu || !lu->MemesBits(attendu) || !parLaLibC.MemesBits(attendu))
            ecart = "hex \"" + texte + "\" reads back as " + (lu ? x87::Champs(*lu) : std::string("nothing")) +
                    ", strtold " + x87::Champs(parLaLibC);
        break;
    }
    }
    if (ecart.empty()) return "";
    return ecart + " (a=" + x87::Champs(a) + " b=" + x87::Champs(b) + ")";
}

}  // namespace fuzzcheck
