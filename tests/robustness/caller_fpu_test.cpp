// The conversions under a caller's own floating-point settings: whatever
// the rounding, precision or traps in force, the result is the same bits and
// the caller gets its settings, and the flags it had pending, back as they
// were. On x86-64 these are x87 control words, traps on in some rows, so a
// flag raised under them would stop the test with SIGFPE; elsewhere they are
// the rounding modes of <cfenv>.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "caller_fpu.h"
#include "exceptions.h"
#include "text_to_number.h"

namespace {

struct Caller {
    const char* name;
    callerfpu::FpuSettings settings;
};

void PrintTo(const Caller& caller, std::ostream* os) { *os << caller.name; }

const Caller kCallers[] = {
    {"ChopTo24Bits", {0x0C7F, FE_TOWARDZERO}},        // toward zero, 24-bit precision
    {"RoundUp53Bits", {0x0A7F, FE_UPWARD}},           // upward, 53-bit precision
    {"TrapsOn", {0x0372, FE_TONEAREST}},              // invalid, zero divide, overflow unmasked
    {"EveryTrapOnRoundDown", {0x0740, FE_DOWNWARD}},  // inexact included
};

struct Result {
    bool converted = false;
    calc::Extended value;
    std::string message;
    callerfpu::State before;
    callerfpu::State after;
};

// Nothing of ours touches the floating-point unit while the caller's
// settings are in force.
Result ConvertUnder(const callerfpu::FpuSettings& settings, const std::string& text) {
    Result r;
    callerfpu::Apply(settings);
    r.before = callerfpu::Read();
    try {
        r.value = calc::TexteVersNombre(text, ',');
        r.converted = true;
    } catch (const calc::EConvertError& e) {
        r.message = e.Message();
    }
    r.after = callerfpu::Read();
    callerfpu::Restore();
    return r;
}

class UnderCallerSettings : public testing::TestWithParam<Caller> {};

// Texts for each way through the conversion: exact integer, one scaling,
// three scalings, a mantissa past 19 digits (accumulated in extended),
// overflow of the accumulation, overflow of the scaling, underflow, syntax.
const char* const kTexts[] = {
    "12",
    "8,44116263",
    "1,5E-4000",
    "1234567890123456789012345,6789",
    "1E4932",
    "1,2E4932",
    "1E-4999",
    "12,3,4",
};

TEST_P(UnderCallerSettings, GiveTheDefaultResultAndRestoreTheCaller) {
    const callerfpu::FpuSettings& settings = GetParam().settings;
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    texts.push_back(std::string(5000, '9'));
    for (const std::string& text : texts) {
        const Result expected = ConvertUnder(callerfpu::kDefaultSettings, text);
        const Result got = ConvertUnder(settings, text);
        const std::string shown = text.substr(0, 40);
        EXPECT_EQ(got.converted, expected.converted) << shown;
        EXPECT_TRUE(got.value.SameBits(expected.value)) << shown;
        EXPECT_EQ(got.message, expected.message) << shown;
        EXPECT_EQ(got.after.control, got.before.control) << shown;
        EXPECT_EQ(got.after.flags, 0u) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, UnderCallerSettings, testing::ValuesIn(kCallers),
                         [](const testing::TestParamInfo<Caller>& info) { return std::string(info.param.name); });

}  // namespace
