/*
 * Turns colours into luminances, compares them as a ratio, and uses that ratio to decide whether a
 * text colour can stay.
 */
#include "ContrastRatio.h"

#include <algorithm>
#include <cmath>

namespace {

// An 8-bit sRGB channel back to linear light.
double Linearize(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    // Colours held in another form, such as HSV, are converted first; alpha plays no part.
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linearize(rgb.red()) + 0.7152 * Linearize(rgb.green()) + 0.0722 * Linearize(rgb.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableText(const QColor& text, const QColor& background) {
    // Grey 119 on white gives about 1.05 / 0.234 = 4.48, just short, so it becomes black, at 21.
    if (ContrastRatio(text, background) >= kMinimumContrast) return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
