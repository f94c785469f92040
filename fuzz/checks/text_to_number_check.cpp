#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "exceptions.h"
#include "fuzz_checks.h"
#include "number_text.h"
#include "syntax_model.h"
#include "x87_state.h"

namespace fuzzcheck {

namespace {

constexpr std::uint16_t kDefaultControl = 0x037F;

// Control words a caller might run under: other roundings and precisions,
// and traps on (as a run time that traps faults would have them).
constexpr std::uint16_t kCallerControls[16] = {
    0x037F, 0x027F, 0x007F, 0x077F, 0x0B7F, 0x0F7F, 0x0372, 0x0340,
    0x0F40, 0x0072, 0x0B72, 0x0772, 0x0240, 0x037E, 0x037B, 0x0C40,
};

struct Outcome {
    bool converted = false;
    unsigned char bits[10] = {};
    calc::Extended value = 0;
    std::string message;
    std::string problem;
};

Outcome Convert(const std::string& text, char separator) {
    Outcome out;
    try {
        const calc::Extended v = calc::TexteVersNombre(text, separator);
        std::memcpy(out.bits, &v, sizeof out.bits);
        out.value = v;
        out.converted = true;
    } catch (const calc::EConvertError& e) {
        out.message = e.Message();
    } catch (const calc::Exception& e) {
        out.problem = std::string("raised ") + e.Kind() + " instead of EConvertError";
    } catch (const std::exception& e) {
        out.problem = std::string("raised a foreign exception: ") + e.what();
    } catch (...) {
        out.problem = "raised something that is not an exception";
    }
    return out;
}

// Leaves the precision and invalid flags pending, as a caller's own
// arithmetic would, to see the conversion clear them.
void LeaveFlagsPending() {
    volatile calc::Extended one = 1, three = 3, zero = 0, infinity = HUGE_VALL;
    volatile calc::Extended third = one / three;
    volatile calc::Extended invalid = zero * infinity;
    (void)third;
    (void)invalid;
}

std::string Hex(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char byte : text.substr(0, 64)) {
        const auto c = static_cast<unsigned char>(byte);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + (text.size() > 64 ? "..." : "");
}

std::string JudgeAgainstSyntax(const std::string& text, char separator, const Outcome& out) {
    const auto shape = ReadShape(text, separator);
    if (!out.converted) {
        const std::string expected = "'" + text + "' n'est pas une valeur en virgule flottante correcte";
        if (out.message != expected) return "the error does not quote the whole text";
        if (!shape) return {};
        // A number in the syntax fails only beyond the extended range, or
        // when the digits alone overflow while they are accumulated.
        if (shape->allZero) return "a zero was refused";
        if (shape->magnitude < 4931 && shape->significantDigits < 4931) return "an in-range number was refused";
        return {};
    }
    if (!shape) return "a text outside the syntax was accepted";
    if (std::signbit(out.value) != shape->negative) return "the sign is wrong";
    if (!std::isfinite(out.value)) return "a value that is not finite was returned";
    if (shape->allZero) return out.value == 0 ? "" : "zero digits gave a nonzero value";
    // The scaling gives zero from 10^-5120 down, whatever the digits: only
    // a text with thousands of fraction digits gets there.
    if (shape->scale <= -5120) return out.value == 0 ? "" : "a scale below 10^-5120 gave a nonzero value";
    if (shape->magnitude > 4932) return "a number beyond the extended range was accepted";
    if (shape->magnitude < -4900 || shape->significantDigits > 4000) return {};
    if (out.value == 0) return "a nonzero number in range gave zero";
    // Against the C library's correctly rounded reading. The conversion
    // rounds at every step: a few units in the 19th digit for the scaling,
    // and up to two half-units of the 64-bit significand for each digit
    // accumulated beyond the first 19.
    const calc::Extended reference = std::strtold(shape->plain.c_str(), nullptr);
    const long extraDigits = shape->significantDigits > 19 ? shape->significantDigits - 19 : 0;
    const calc::Extended tolerance = 1e-18L * (2 + 0.2L * static_cast<calc::Extended>(extraDigits));
    if (std::fabs(out.value - reference) > std::fabs(reference) * tolerance) return "the value is off";
    return {};
}

}  // namespace

std::string CheckTexteVersNombre(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const std::uint8_t mode = data[0];
    std::size_t start = 1;
    char separator = (mode & 1) ? '.' : ',';
    if ((mode & 0x0E) == 0x0E) {
        if (size < 2) return {};
        separator = static_cast<char>(data[1]);
        start = 2;
    }
    const std::string text(reinterpret_cast<const char*>(data + start), size - start);
    const std::string where = " (text " + Hex(text) + ", separator " + Hex(std::string(1, separator)) + ")";

    SetX87Control(kDefaultControl);
    LeaveFlagsPending();
    const X87State defaultBefore = ReadX87State();
    const Outcome reference = Convert(text, separator);
    const X87State defaultAfter = ReadX87State();
    if (!reference.problem.empty()) return reference.problem + where;
    if (defaultAfter.status & kX87Flags) return "pending flags left set" + where;
    if (defaultAfter.control != defaultBefore.control || defaultAfter.mxcsr != defaultBefore.mxcsr)
        return "the default control settings were changed" + where;

    SetX87Control(kCallerControls[mode >> 4]);
    const X87State before = ReadX87State();
    const Outcome outcome = Convert(text, separator);
    const X87State after = ReadX87State();
    SetX87Control(kDefaultControl);
    const std::string caller = " under control word " + std::to_string(before.control);
    if (!outcome.problem.empty()) return outcome.problem + caller + where;
    if (after.control != before.control) return "the caller's control word was not restored" + caller + where;
    if (after.mxcsr != before.mxcsr) return "the SSE control and status changed" + caller + where;
    if (after.status & kX87Flags) return "flags left set" + caller + where;
    if (outcome.converted != reference.converted || std::memcmp(outcome.bits, reference.bits, 10) != 0 ||
        outcome.message != reference.message)
        return "the result depends on the caller's control word" + caller + where;

    const std::string judged = JudgeAgainstSyntax(text, separator, reference);
    return judged.empty() ? judged : judged + where;
}

}  // namespace fuzzcheck
