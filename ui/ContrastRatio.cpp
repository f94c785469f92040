#include "ContrastRatio.h"

#include <algorithm>
#include <cmath>

namespace {

// An 8-bit sRGB channel back to linear light.
double Lineaire(int canal) {
    const double c = canal / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double LuminanceRelative(const QColor& couleur) {
    const QColor rgb = couleur.toRgb();
    return 0.2126 * Lineaire(rgb.red()) + 0.7152 * Lineaire(rgb.green()) + 0.0722 * Lineaire(rgb.blue());
}

double RapportDeContraste(const QColor& a, const QColor& b) {
    const double la = LuminanceRelative(a);
    const double lb = LuminanceRelative(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TexteLisible(const QColor& texte, const QColor& fond) {
    if (RapportDeContraste(texte, fond) >= kContrasteMinimal) return texte;
    const QColor noir(Qt::black);
    const QColor blanc(Qt::white);
    return RapportDeContraste(noir, fond) >= RapportDeContraste(blanc, fond) ? noir : blanc;
}
