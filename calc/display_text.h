// The display text as the engine sees it: an 8-bit Windows-1252 text it reads
// whole and replaces whole. Writing an equal text is no change; every
// effective change runs the change handler exactly once before Write returns.
// The base keeps that contract itself, so a holder only shows the text: the
// window's edit field, or MemoryDisplay for everything without a window.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace calc {

class Calculatrice;

class DisplayText {
public:
    DisplayText() = default;
    DisplayText(const DisplayText&) = delete;
    DisplayText& operator=(const DisplayText&) = delete;
    virtual ~DisplayText() = default;

    // The text as last changed, held here so that reading costs nothing.
    const std::string& Read() const { return text_; }

    void Write(const std::string& text) {
        if (text == text_) return;
        text_ = text;
        Show(text_);
        Changed();
    }

protected:
    // Shows a text the program wrote: called inside Write once the text is
    // held, before the change handler runs.
    virtual void Show(const std::string& text) = 0;

    // A holder the user edits reports each edit here, with the text as the
    // engine reads it: it is taken as a Write would take it, without being
    // shown back.
    void UserEdit(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        Changed();
    }

private:
    // Runs on every effective change, whoever made it. Only the engine sets
    // it, when it is given the display: its display check, whose failure
    // goes to the error sink its caller gave, if any.
    friend class Calculatrice;
    void SetChangeHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    void Changed() {
        if (handler_) handler_();
    }

    std::string text_;
    std::function<void()> handler_;
};

// Holder used without a window: by calc-replay, tests, benchmarks, fuzzers.
// It shows nothing and counts the changes.
class MemoryDisplay final : public DisplayText {
public:
    long Changes() const { return changes_; }

private:
    void Show(const std::string&) override { ++changes_; }

    long changes_ = 0;
};

}  // namespace calc
