/*
 * Sets both selection roles separately for the active, inactive and disabled groups, so that a
 * window losing activity or being disabled does not reveal a hidden selection.
 */
#include "SelectionPalette.h"

#include "ContrastRatio.h"

QPalette SelectionPalette(const QPalette& inherited, bool selectionVisible) {
    // Starts with no role set: those left unset stay inherited once a widget takes this palette.
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (selectionVisible) {
            p.setBrush(group, QPalette::Highlight, inherited.brush(group, QPalette::Highlight));
            p.setColor(group, QPalette::HighlightedText,
                       ReadableText(inherited.color(group, QPalette::HighlightedText),
                                    inherited.color(group, QPalette::Highlight)));
        } else {
            p.setBrush(group, QPalette::Highlight, inherited.brush(group, QPalette::Base));
            p.setBrush(group, QPalette::HighlightedText, inherited.brush(group, QPalette::Text));
        }
    }
    return p;
}
