// Encoding of the input: byte 0, bit 0: the separator at start ("," or
// "."). Then one step per byte b, by b % 23:
//   0-9 the digit keys, 10 the comma key, 11-14 "+", "-", "x", "/",
//   15 "=", 16 "Clear", 17 "CE" (kKeyOfStep below),
//   18 the user replaces the display by the next n bytes (n: next byte),
//   19 the user types the next byte at the end of the display,
//   20 the user deletes the display's last character,
//   21 the user replaces the display by a text from a fixed list (next byte),
//   22 the regional settings switch the separator.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "calculatrice.h"
#include "exceptions.h"
#include "fpu.h"
#include "fuzz_checks.h"
#include "session.h"
#include "text_to_number.h"

namespace fuzzcheck {

namespace {

// The next byte picks an entry modulo the list's size, so the order and number of entries are part
// of the input encoding: inserting or removing one changes what an existing input types. The list
// mixes values around the limits of double and of the extended format, texts that are no number,
// and the texts the display check looks for.
const std::vector<std::string>& TypedTexts() {
    static const std::vector<std::string> texts = {
        "", "0", "00", "0,0", "-0", ",", "-,", "1E300", "1E30", "1E308", "1E-300",
        "1,7976931348623157E308", "1.7976931348623157E308", "1,8E308", "1E400", "1E4932",
        "1,1E4932", "1,2E4932", "1E5000", "1E-400", "4,94065645841247E-324", "8,44116263",
        "123456789012345678", " 7 ", "\t7", "1e-3", "Math. error", "Text error", "A..Z",
        "a..z", "A..", "a..", "12,3,4", std::string(309, '9'),
    };
    return texts;
}

// Compares bits, not values: 0 and -0 differ here although == calls them equal, so an operand
// whose sign alone changed counts as changed.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string ConversionMessage(const std::string& text) {
    return "'" + text + "' n'est pas une valeur en virgule flottante correcte";
}

// The encoding's steps 0 to 17, written out by name: the committed corpus
// (and make_seeds.py's KEYS) number the keys this way, whatever the order of
// calc::Key's enumerators.
constexpr calc::Key kKeyOfStep[] = {
    calc::Key::Zero,  calc::Key::One,   calc::Key::Two,      calc::Key::Three,  calc::Key::Four,  calc::Key::Five,
    calc::Key::Six,   calc::Key::Seven, calc::Key::Eight,    calc::Key::Nine,   calc::Key::Virgule,
    calc::Key::Plus,  calc::Key::Moins, calc::Key::Mult,     calc::Key::Div,    calc::Key::Resultat,
    calc::Key::Efface, calc::Key::CE,
};
constexpr unsigned kKeySteps = std::size(kKeyOfStep);
// Ties the table to the encoding: 18 keys and the 5 other steps make the 23 of Run's modulo, and
// Perform and Describe take 18 as the first step that is no key.
static_assert(kKeySteps == 18);

// Each key once, so that every key is reachable and none is named twice.
constexpr bool EachKeyOnce() {
    for (unsigned i = 0; i < kKeySteps; ++i)
        for (unsigned j = i + 1; j < kKeySteps; ++j)
            if (kKeyOfStep[i] == kKeyOfStep[j]) return false;
    return true;
}
static_assert(EachKeyOnce());

class Checker {
public:
    // Judge demands the default floating-point environment after every step, so the run has to
    // start from it, whatever ran earlier in the process.
    explicit Checker(char separator) : session_(separator) { calc::RestoreFloatingPointEnvironment(); }

    // Plays the steps until the input ends or one breaks a rule. Returns the first problem found,
    // with the step's number and name, or an empty string when there is none.
    std::string Run(const std::uint8_t* data, std::size_t size) {
        std::size_t i = 0;
        while (i < size) {
            // Only the step's own byte is consumed here; Perform consumes its arguments. For
            // example the bytes 41, 3, '1', ',', '5' are one step: 41 % 23 = 18, then a length of
            // 3 and the text "1,5".
            const unsigned step = data[i++] % 23;
            // A copy taken before the step runs, since Judge finds what changed by comparing it
            // with the state afterwards.
            const calc::EngineState before = session_.State();
            calc::KeyOutcome outcome;
            std::string problem;
            try {
                outcome = Perform(step, data, size, i);
            } catch (const std::exception& e) {
                // The session turns the engine's own errors into an outcome, so whatever arrives
                // here is of another type and is reported as a problem in itself.
                problem = std::string("a foreign exception: ") + e.what();
            } catch (...) {
                problem = "something thrown that is not an exception";
            }
            // The flag starts out true and matters only after a floating-point fault, so steps
            // without one pass this test.
            if (problem.empty() && !outcome.defaultEnvironmentAtFault)
                problem = "the floating-point environment is not the default at the fault";
            if (problem.empty()) problem = Judge(step, before, outcome.kind, outcome.message);
            // steps_ is raised only after a step passes, so the number counts from 0: a failure in
            // the first step reads "at step 0".
            if (!problem.empty()) return problem + " at step " + std::to_string(steps_) + " (" + Describe(step) + ")";
            ++steps_;
        }
        return {};
    }

private:
    // Valid for steps 0 to 17 only, as it indexes kKeyOfStep; callers test the range first.
    static std::string_view Caption(unsigned step) { return calc::Caption(kKeyOfStep[step]); }

    static std::string Describe(unsigned step) {
        static const char* const others[] = {"typed text", "typed character", "deleted character",
                                             "typed text from the list", "separator switch"};
        if (step <= 10) return "key " + std::string(Caption(step));
        if (step <= 17) return std::string(Caption(step));
        return others[step - 18];
    }

    // The step starting at data[i], which it moves past the step's bytes.
    calc::KeyOutcome Perform(unsigned step, const std::uint8_t* data, std::size_t size, std::size_t& i) {
        if (step < kKeySteps) return session_.Press(kKeyOfStep[step]);
        if (step == 18) {
            // A length beyond the end is cut to the bytes left, and a missing length byte counts
            // as 0, so any input is playable: a length of 200 with 3 bytes left types those 3.
            std::size_t n = i < size ? data[i++] : 0;
            if (n > size - i) n = size - i;
            typed_.assign(reinterpret_cast<const char*>(data + i), n);
            i += n;
        } else if (step == 19) {
            typed_ = session_.Display() + static_cast<char>(i < size ? data[i++] : 'A');
        } else if (step == 20) {
            typed_ = session_.Display();
            if (!typed_.empty()) typed_.pop_back();
        } else if (step == 21) {
            const auto& texts = TypedTexts();
            typed_ = texts[(i < size ? data[i++] : 0) % texts.size()];
        } else {
            // Returns without going through Type, so typed_ keeps an older text; Judge does not
            // read it for this step.
            session_.SetSeparator(session_.Separator() == ',' ? '.' : ',');
            return {};
        }
        return session_.Type(typed_);
    }

    // Rules that hold after any step come first, then those of the step's own kind. Returns the
    // first broken rule, or an empty string.
    std::string Judge(unsigned step, const calc::EngineState& before, const std::string& kind,
                      const std::string& message) {
        const calc::EngineState after = session_.State();
        if (after.resultat > 1) return "ResultatAffiche is neither 0 nor 1";
        const std::string& o = after.operateur;
        if (!(o.empty() || o == "+" || o == "-" || o == "x" || o == "/")) return "Operateur holds \"" + o + "\"";
        if (!std::isfinite(after.nombre1) || !std::isfinite(after.nombre2)) return "an operand is not finite";
        if (!calc::FloatingPointEnvironmentIsDefault()) return "the floating-point environment is not the default";
        if (after.display == "A..Z" || after.display == "a..z") return "the display check let a text through";
        if (kind == "EConvertError" && message != ConversionMessage(after.display))
            return "the conversion error does not quote the display";

        const bool n1Kept = Same(after.nombre1, before.nombre1);
        const bool n2Kept = Same(after.nombre2, before.nombre2);
        const bool operatorKept = after.operateur == before.operateur;
        if (step <= 10) {
            const char k = Caption(step).front();
            if (!n1Kept || !operatorKept) return "a digit key changed Nombre1 or Operateur";
            if (!kind.empty() && kind != "EConvertError" && kind != "EOverflow") return "a digit key raised " + kind;
            if (!kind.empty() && !n2Kept) return "a failed digit key changed Nombre2";
            // An overflow is accepted only if the text shown really exceeds the largest double:
            // "1E30" followed by the key 9 shows "1E309", which does.
            if (kind == "EOverflow" && !BeyondDoubles(after.display)) return "EOverflow for a value within doubles";
            if (before.resultat == 0) {
                // Tested whether or not the key raised an error: outside the result mode the
                // character stays on the display even when the new text does not convert.
                if (after.display != before.display + k) return "the digit was not appended";
                if (after.resultat != 0) return "a digit key left the result mode";
            } else if (kind.empty()) {
                if (after.display != std::string(1, k)) return "the digit did not start a new entry";
                if (after.resultat != 0) return "a digit key kept the result mode";
            } else if (after.display != before.display || after.resultat != 1) {
                return "a failed digit key over a result changed the display or the mode";
            }
        } else if (step <= 14) {
            if (!n2Kept) return "an operator key changed Nombre2";
            if (kind.empty()) {
                if (after.operateur != Caption(step) || after.resultat != 0 || !after.display.empty())
                    return "an operator key did not take its operator, leave the result mode and empty the display";
            } else {
                if (kind != "EConvertError" && kind != "EOverflow") return "an operator key raised " + kind;
                // A failed operator key must leave everything as it was, including the text that
                // did not convert.
                if (!n1Kept || !operatorKept || after.resultat != before.resultat || after.display != before.display)
                    return "a failed operator key changed the state";
                if (kind == "EOverflow" && !BeyondDoubles(after.display)) return "EOverflow for a value within doubles";
            }
        } else if (step == 15) {
            // Holds for failures too: even a division by zero or an overflow has to end in the
            // result mode.
            if (after.resultat != 1 || !n2Kept || !operatorKept) return "\"=\" broke its promises on the mode, Nombre2 or Operateur";
            const std::string& op = before.operateur;
            // The zero is recognised by its text here, so only the display "0" gives "Math.
            // error". A zero written "00" or "0,0" goes on to the next branch, which looks at
            // Nombre2.
            if (op.empty() || (op == "/" && before.display == "0")) {
                if (!kind.empty() || !n1Kept) return "\"=\" with nothing to compute changed Nombre1 or failed";
                const std::string shown = op.empty() ? before.display : "Math. error";
                if (after.display != shown) return "\"=\" with nothing to compute showed the wrong text";
            } else if (op == "/" && before.nombre2 == 0) {
                // As in IEEE arithmetic, 0 / 0 is an invalid operation, while any other finite
                // number over 0 is a division by zero.
                const char* expected = before.nombre1 == 0 ? "EInvalidOp" : "EZeroDivide";
                if (kind != expected) return std::string("a division by zero did not raise ") + expected;
                if (!n1Kept || after.display != before.display) return "a division by zero changed the state";
            } else if (kind == "EOverflow") {
                if (!n1Kept) return "an overflowing result was stored";
            } else if (!kind.empty()) {
                return "\"=\" raised " + kind;
            } else if (!Reads(after.display)) {
                // The text shown has to be readable with the separator now in force, or the next
                // key could not use the result as an operand.
                return "the result shown does not read back";
            }
        } else if (step == 16) {
            // The operands must be exactly +0, as Same tells -0 apart, and the operator must
            // survive.
            if (!kind.empty() || after.resultat != 0 || !after.display.empty() || !Same(after.nombre1, 0.0) ||
                !Same(after.nombre2, 0.0) || !operatorKept)
                return "\"Clear\" did not clear exactly what it clears";
        } else if (step == 17) {
            if (!kind.empty() || after.resultat != 0 || !after.display.empty() || !n1Kept || !n2Kept || !operatorKept)
                return "\"CE\" did not clear exactly the entry";
        } else {
            if (!kind.empty()) return "typing or a separator change raised " + kind;
            // Typing goes through the display alone, so even the result mode stays as it was.
            if (!n1Kept || !n2Kept || !operatorKept || after.resultat != before.resultat)
                return "typing or a separator change touched the engine's state";
            if (step <= 21) {
                // Only an exact match is replaced. "A.." stays as typed, but a 'Z' typed after it
                // completes "A..Z" and must show "Text error".
                const std::string expected = typed_ == "A..Z" || typed_ == "a..z" ? "Text error" : typed_;
                if (after.display != expected) return "the display does not hold what was typed";
            } else if (after.display != before.display) {
                return "a separator change touched the display";
            }
        }
        return {};
    }

    bool Reads(const std::string& text) const {
        try {
            calc::TexteVersNombre(text, session_.Separator());
            return true;
        } catch (const calc::EConvertError&) {
            return false;
        }
    }

    // Compares in the extended format, where a value such as 1,8E308 is still finite and can be
    // told from DBL_MAX. A text that does not convert gives false, so an EOverflow raised for it
    // is reported.
    bool BeyondDoubles(const std::string& text) const {
        try {
            return Abs(calc::TexteVersNombre(text, session_.Separator())) > calc::Extended(DBL_MAX);
        } catch (const calc::EConvertError&) {
            return false;
        }
    }

    calc::Session session_;
    // The text last handed to Type, kept so that Judge can compare the display with it.
    std::string typed_;
    long steps_ = 0;
};

}  // namespace

// Returns an empty string when the input breaks no rule, otherwise the description of the first
// problem. An empty input has no byte to choose the separator and passes at once.
std::string CheckEngineKeys(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    Checker checker((data[0] & 1) ? '.' : ',');
    return checker.Run(data + 1, size - 1);
}

}  // namespace fuzzcheck
