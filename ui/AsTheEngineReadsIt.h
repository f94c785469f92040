// The display field's validator. Every edit the user makes passes through it
// before the field takes it: a character the engine cannot read becomes the
// '?' it reads instead, in the same change, so the display shows what the
// engine sees and the field still reports one change.
#pragma once

#include <QValidator>

class AsTheEngineReadsIt final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& position) const override;
};
