#include "AsTheEngineReadsIt.h"

#include <algorithm>

#include "Windows1252Text.h"

namespace {

// The line breaks of the platform's text: a carriage return, a line feed.
bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

}  // namespace

void KeepFirstLineOfInsertion(QString& text, int& position) {
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(), IsLineBreak);
    if (lineBreak == text.cend()) return;
    // The text around the insertion has no line break, as the field never
    // takes one: the break lies in the inserted text, which ends at the
    // caret, and what follows the caret was there before.
    const auto first = static_cast<qsizetype>(lineBreak - text.cbegin());
    text.remove(first, std::max<qsizetype>(position, first + 1) - first);
    position = static_cast<int>(first);
    // Only a caret standing before the break could leave another one.
    KeepFirstLineOfInsertion(text, position);
}

QValidator::State AsTheEngineReadsIt::validate(QString& text, int& position) const {
    if (programWriting_) return Acceptable;
    KeepFirstLineOfInsertion(text, position);
    ReduceToWindows1252(text, position);
    return Acceptable;
}
