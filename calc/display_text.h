// The display text as the engine sees it: an 8-bit Windows-1252 text it reads
// whole and replaces whole. Writing an equal text is no change; every
// effective change runs the change handler exactly once before Write returns.
// The window supplies its own holder (the edit field) with the same contract.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace calc {

class DisplayText {
public:
    virtual ~DisplayText() = default;
    virtual std::string Read() const = 0;
    virtual void Write(const std::string& text) = 0;
};

// Holder used without a window: by calc-replay, tests, benchmarks, fuzzers.
class MemoryDisplay final : public DisplayText {
public:
    std::string Read() const override { return text_; }

    void Write(const std::string& text) override {
        if (text == text_) return;
        text_ = text;
        if (onChange_) onChange_();
    }

    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    std::string text_;
    std::function<void()> onChange_;
};

}  // namespace calc
