/*
 * Parses a key script into steps and plays them against the engine and its display. Presses and
 * typed text both go through Run, which turns a calculator exception into a KeyOutcome after
 * recovery. Record adds the state left by the step, and SameValues compares two such states.
 */
#include "session.h"

#include <bit>
#include <cstdint>
#include <stdexcept>

#include "exceptions.h"
#include "error_recovery.h"
#include "windows1252.h"

namespace calc {

namespace {

// Unlike std::isspace, this ignores the C locale and accepts the negative char values that UTF-8
// bytes can have.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Stops at the first error, with the steps parsed before it still in the result, so a caller must
// look at error before playing them. Blanks between tokens are optional: "[1][2]" gives two steps.
ParsedScript ParseKeyScript(std::string_view script) {
    ParsedScript result;
    std::size_t i = 0;
    while (i < script.size()) {
        if (IsBlank(script[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (script[i] == '[') {
            const std::size_t close = script.find(']', i + 1);
            if (close == std::string_view::npos) {
                result.error = "unterminated key at offset " + std::to_string(start) + ": " +
                               std::string(script.substr(start));
                return result;
            }
            const std::string_view written = script.substr(start, close + 1 - start);
            const std::optional<Key> key = KeyFromCaption(script.substr(i + 1, close - i - 1));
            if (!key) {
                result.error = "unknown key " + std::string(written) + " at offset " + std::to_string(start);
                return result;
            }
            result.steps.push_back(ScriptStep{std::string(written), key, {}});
            i = close + 1;
        } else if (script[i] == '{') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < script.size()) {
                const char c = script[i];
                // A backslash escapes only '}' and itself, and is ordinary text before anything
                // else: {a\}b} types a}b. Taking both characters at once keeps the escaped brace
                // from closing the text.
                if (c == '\\' && i + 1 < script.size() && (script[i + 1] == '}' || script[i + 1] == '\\')) {
                    text += script[i + 1];
                    i += 2;
                } else if (c == '}') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    text += c;
                    ++i;
                }
            }
            if (!closed) {
                result.error = "unterminated typed text at offset " + std::to_string(start);
                return result;
            }
            // The step keeps its source spelling, braces and escapes included, beside the
            // converted text that is actually typed.
            result.steps.push_back(
                ScriptStep{std::string(script.substr(start, i - start)), std::nullopt, Utf8ToWindows1252(text)});
        } else {
            std::size_t end = i;
            while (end < script.size() && !IsBlank(script[end])) ++end;
            result.error = "unknown token " + std::string(script.substr(start, end - start)) + " at offset " +
                           std::to_string(start);
            return result;
        }
    }
    return result;
}

// The change count is read again only after RecoverAfter, so display changes made during recovery
// are counted as well. Exceptions of types other than Exception pass through to the caller.
template <class Step>
KeyOutcome Session::Run(Step step) {
    KeyOutcome outcome;
    const long before = display_.Changes();
    try {
        step();
    } catch (const Exception& e) {
        outcome.defaultEnvironmentAtFault = RecoverAfter(e);
        outcome.kind = e.Kind();
        outcome.message = e.Message();
    }
    outcome.changes = display_.Changes() - before;
    return outcome;
}

KeyOutcome Session::Press(Key key) {
    return Run([&] { engine_.Press(key); });
}

KeyOutcome Session::Press(std::string_view caption) {
    const std::optional<Key> key = KeyFromCaption(caption);
    // Thrown outside Run, so an unknown caption reaches the caller instead of becoming an outcome.
    if (!key) throw std::invalid_argument("no key is captioned " + std::string(caption));
    return Press(*key);
}

KeyOutcome Session::Type(const std::string& text) {
    return Run([&] { display_.Write(text); });
}

KeyOutcome Session::Play(const ScriptStep& step) { return step.key ? Press(*step.key) : Type(step.typed); }

StepRecord Session::Record(const ScriptStep& step) {
    StepRecord record{step.written, Play(step), {}};
    // Read after Play returns, so it shows the state following any recovery.
    record.after = State();
    return record;
}

// Compares the numbers bit by bit: for floating-point values, +0 and -0 differ, while a NaN equals
// one with the same bits. The display text is left out.
bool EngineState::SameValues(const EngineState& other) const {
    return std::bit_cast<std::uint64_t>(nombre1) == std::bit_cast<std::uint64_t>(other.nombre1) &&
           std::bit_cast<std::uint64_t>(nombre2) == std::bit_cast<std::uint64_t>(other.nombre2) &&
           operateur == other.operateur && resultat == other.resultat;
}

// Filled by position, so the order here must follow EngineState's field order.
EngineState StateOf(const Calculatrice& engine, const std::string& display) {
    return {display, engine.Nombre1, engine.Nombre2, engine.Operateur, engine.ResultatAffiche};
}

}  // namespace calc
