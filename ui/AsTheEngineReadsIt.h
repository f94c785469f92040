// The display field's validator. Every edit the user makes passes through it
// before the field takes it: a character the engine cannot read becomes the
// '?' it reads instead, in the same change, so the display shows what the
// engine sees and the field still reports one change. A paste keeps only the
// first line of what it brings, as the platform's one-line fields do.
#pragma once

#include <QValidator>

class AsTheEngineReadsIt final : public QValidator {
public:
    // While `programWriting` is set the field shows a text the program wrote,
    // which is taken as it is.
    AsTheEngineReadsIt(const bool& programWriting, QObject* parent)
        : QValidator(parent), programWriting_(programWriting) {}
    State validate(QString& text, int& position) const override;

private:
    const bool& programWriting_;
};

// Of a text just inserted before `position` (the caret after an insertion),
// drops whatever follows the first line break up to the caret: the display
// holds one line, and a line break can come only from a paste or a drop.
void KeepFirstLineOfInsertion(QString& text, int& position);
