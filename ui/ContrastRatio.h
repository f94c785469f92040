// How well one colour reads on another: relative luminance and contrast
// ratio as WCAG 2 defines them (1:1 for equal colours, 21:1 for black on
// white; 4.5:1 is level AA's floor for text).
#pragma once

#include <QColor>

// The relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);

// (lighter + 0.05) / (darker + 0.05), whichever of the two is lighter.
double ContrastRatio(const QColor& a, const QColor& b);

// Level AA's floor for text.
inline constexpr double kMinimumContrast = 4.5;

// `text` where it reads on `background` (kMinimumContrast or more); otherwise
// black or white, whichever reads better.
QColor ReadableText(const QColor& text, const QColor& background);
