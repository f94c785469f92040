/*
 * Rewrites the text in place, then accepts it, so no edit is refused.
 */
#include "AsTheEngineReadsIt.h"

#include "Windows1252Text.h"

QValidator::State AsTheEngineReadsIt::validate(QString& text, int& position) const {
    ReduceToWindows1252(text, position);
    return Acceptable;
}
