#include <cstdlib>
#include <exception>
#include <string>

#include "caller_fpu.h"
#include "decimal_reference.h"
#include "exceptions.h"
#include "fuzz_checks.h"
#include "syntax_model.h"
#include "text_to_number.h"

namespace fuzzcheck {

namespace {

// The rounding mode of an x87 control word, for processors without one.
constexpr callerfpu::FpuSettings Settings(std::uint16_t control) {
    constexpr int kRoundings[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    return {control, kRoundings[(control >> 10) & 3]};
}

// Control words a caller might run under: other roundings and precisions,
// and traps on (as a run time that traps faults would have them).
constexpr callerfpu::FpuSettings kCallerSettings[16] = {
    Settings(0x037F), Settings(0x027F), Settings(0x007F), Settings(0x077F),
    Settings(0x0B7F), Settings(0x0F7F), Settings(0x0372), Settings(0x0340),
    Settings(0x0F40), Settings(0x0072), Settings(0x0B72), Settings(0x0772),
    Settings(0x0240), Settings(0x037E), Settings(0x037B), Settings(0x0C40),
};

struct Outcome {
    bool converted = false;
    calc::Extended value;
    std::string message;
    std::string problem;
};

Outcome Convert(const std::string& text, char separator) {
    Outcome out;
    try {
        out.value = calc::TexteVersNombre(text, separator);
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
    if (out.value.Negative() != shape->negative) return "the sign is wrong";
    if (!out.value.IsFinite()) return "a value that is not finite was returned";
    if (shape->allZero) return out.value.IsZero() ? "" : "zero digits gave a nonzero value";
    // The scaling gives zero from 10^-5120 down, whatever the digits: only
    // a text with thousands of fraction digits gets there.
    if (shape->scale <= -5120) return out.value.IsZero() ? "" : "a scale below 10^-5120 gave a nonzero value";
    if (shape->magnitude > 4932) return "a number beyond the extended range was accepted";
    if (shape->magnitude < -4900 || shape->significantDigits > 4000) return {};
    if (out.value.IsZero()) return "a nonzero number in range gave zero";
    // Against the exact decimal value. The conversion rounds at every step:
    // a few units in the 19th digit for the scaling, and up to two
    // half-units of the 64-bit significand for each digit accumulated
    // beyond the first 19.
    const long extraDigits = shape->significantDigits > 19 ? shape->significantDigits - 19 : 0;
    const double tolerance = 1e-18 * (2 + 0.2 * static_cast<double>(extraDigits));
    if (!WithinRelative(out.value, shape->plain, tolerance)) return "the value is off";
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

    // Under the defaults, with flags a caller's own arithmetic left pending:
    // the conversion must leave them as they are.
    callerfpu::Restore();
    callerfpu::LeaveFlagsPending(true);
    const callerfpu::State defaultBefore = callerfpu::Read();
    const Outcome reference = Convert(text, separator);
    const callerfpu::State defaultAfter = callerfpu::Read();
    callerfpu::Restore();
    if (!reference.problem.empty()) return reference.problem + where;
    if (defaultAfter.flags != defaultBefore.flags) return "the pending flags were changed" + where;
    if (defaultAfter.control != defaultBefore.control) return "the default control settings were changed" + where;

    const callerfpu::FpuSettings& settings = kCallerSettings[mode >> 4];
    callerfpu::Apply(settings);
    const callerfpu::State before = callerfpu::Read();
    const Outcome outcome = Convert(text, separator);
    const callerfpu::State after = callerfpu::Read();
    callerfpu::Restore();
    const std::string caller = " under " + callerfpu::Describe(settings);
    if (!outcome.problem.empty()) return outcome.problem + caller + where;
    if (after.control != before.control) return "the caller's settings were not kept" + caller + where;
    if (after.flags != before.flags) return "flags raised or cleared" + caller + where;
    if (outcome.converted != reference.converted || !outcome.value.SameBits(reference.value) ||
        outcome.message != reference.message)
        return "the result depends on the caller's settings" + caller + where;

    const std::string judged = JudgeAgainstSyntax(text, separator, reference);
    return judged.empty() ? judged : judged + where;
}

}  // namespace fuzzcheck
