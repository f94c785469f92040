// The conversions under a caller's own x87 settings: whatever the rounding,
// precision or traps in force, the result is the same bits and the caller
// gets its settings back with no flag pending. Traps are on in some rows,
// so a flag that escaped would stop the test with SIGFPE.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "exceptions.h"
#include "fpu.h"
#include "number_text.h"

namespace {

struct Caller {
    const char* name;
    std::uint16_t control;
};

void PrintTo(const Caller& caller, std::ostream* os) { *os << caller.name; }

const Caller kCallers[] = {
    {"ChopTo24Bits", 0x0C7F},          // toward zero, 24-bit precision
    {"RoundUp53Bits", 0x0A7F},         // upward, 53-bit precision
    {"TrapsOn", 0x0372},               // invalid, zero divide, overflow unmasked
    {"EveryTrapOnRoundDown", 0x0740},  // inexact included
};

std::uint16_t Control() { return calc::LireMotControle(); }
std::uint16_t Status() { return calc::LireMotEtat(); }

// Flags cleared first, so an unmasked exception cannot fire on the load.
void SetControl(std::uint16_t cw) {
    calc::EffacerDrapeauxX87();
    calc::EcrireMotControle(cw);
}

struct Result {
    bool converted = false;
    unsigned char bits[10] = {};
    std::string message;
    std::uint16_t controlBefore = 0;
    std::uint16_t controlAfter = 0;
    std::uint16_t flagsAfter = 0;
};

// No x87 arithmetic of ours runs while the caller's word is in force.
Result ConvertUnder(std::uint16_t control, const std::string& text) {
    Result r;
    SetControl(control);
    r.controlBefore = Control();
    try {
        const calc::Extended v = calc::TexteVersNombre(text, ',');
        std::memcpy(r.bits, &v, sizeof r.bits);
        r.converted = true;
    } catch (const calc::EConvertError& e) {
        r.message = e.Message();
    }
    r.controlAfter = Control();
    r.flagsAfter = Status() & 0x00FF;
    SetControl(0x037F);
    return r;
}

class UnderCallerSettings : public testing::TestWithParam<Caller> {};

// Texts for each way through the conversion: exact integer, one scaling,
// three scalings, a mantissa past 19 digits (accumulated on the x87),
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
    const std::uint16_t control = GetParam().control;
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    texts.push_back(std::string(5000, '9'));
    for (const std::string& text : texts) {
        const Result expected = ConvertUnder(0x037F, text);
        const Result got = ConvertUnder(control, text);
        const std::string shown = text.substr(0, 40);
        EXPECT_EQ(got.converted, expected.converted) << shown;
        EXPECT_EQ(std::memcmp(got.bits, expected.bits, sizeof got.bits), 0) << shown;
        EXPECT_EQ(got.message, expected.message) << shown;
        EXPECT_EQ(got.controlAfter, got.controlBefore) << shown;
        EXPECT_EQ(got.flagsAfter, 0) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, UnderCallerSettings, testing::ValuesIn(kCallers),
                         [](const testing::TestParamInfo<Caller>& info) { return std::string(info.param.name); });

}  // namespace
