// No result of the conversions depends on the caller's floating-point
// settings, and the conversions leave those settings, and the flags the
// caller has pending, as they found them, on return and on throw. On x86-64
// the caller's settings are x87 control words (other roundings and
// precisions, traps unmasked); elsewhere the rounding modes of <cfenv>.
#include <gtest/gtest.h>

#include <string>

#include "caller_fpu.h"
#include "exceptions.h"
#include "mpfr_model.h"
#include "number_to_text.h"
#include "test_support.h"
#include "text_to_number.h"

namespace {

using callerfpu::FpuSettings;

constexpr FpuSettings kDefault = callerfpu::kDefaultSettings;
constexpr FpuSettings kTowardZero53 = {0x0E7F, FE_TOWARDZERO};  // all masked, 53-bit, toward zero
constexpr FpuSettings kUpward24 = {0x087F, FE_UPWARD};          // all masked, 24-bit, upward
// Toward zero, 53-bit, with invalid, zero-divide and overflow unmasked: a
// conversion that computed under this word would trap on "1E4999".
constexpr FpuSettings kTrapping = {0x0E72, FE_DOWNWARD};

template <class T>
struct Outcome {
    T value{};
    std::string error;  // the message when f threw
    callerfpu::State before;
    callerfpu::State after;
};

// Runs f under the caller's settings r, with an inexact flag pending (0.1
// computed in the caller's mode), and reads the environment right before
// and right after.
template <class F>
auto UnderSettings(const FpuSettings& r, F f) {
    callerfpu::Apply(r);
    callerfpu::LeaveFlagsPending();
    Outcome<decltype(f())> o;
    o.before = callerfpu::Read();
    try {
        o.value = f();
    } catch (const calc::Exception& e) {
        o.error = e.Message();
    }
    o.after = callerfpu::Read();
    callerfpu::Restore();
    return o;
}

const char* const kTexts[] = {
    "0,1",                    // rounds differently toward zero or at 53 bits
    "1,2345678901234567891",  // needs all 64 bits and a division by 10^19
    "1E4931",                 // products near the top of the range
    "1E-4940",                // underflow to a subnormal
    "1E4999",                 // overflow: fails
    "12,3,4",                 // syntax: fails
    "-,",
};

TEST(ConversionEnvironment, TexteVersNombreIgnoresAndRestoresTheCallersSettings) {
    for (const char* text : kTexts) {
        auto convert = [&] { return calc::TexteVersNombre(text, ','); };
        const auto reference = UnderSettings(kDefault, convert);
        for (const FpuSettings& r : {kDefault, kTowardZero53, kUpward24, kTrapping}) {
            SCOPED_TRACE(std::string(text) + " under " + callerfpu::Describe(r));
            const auto o = UnderSettings(r, convert);
            EXPECT_EQ(support::Hex(o.value), support::Hex(reference.value));
            EXPECT_EQ(o.error, reference.error);
            EXPECT_EQ(o.after.control, o.before.control);
            EXPECT_EQ(o.after.flags, o.before.flags);
            EXPECT_NE(o.before.flags, 0u);  // the caller's flag is still pending
        }
    }
}

TEST(ConversionEnvironment, ReferenceValuesAreTheRoundToNearestOnes) {
    auto tenth = [] { return calc::TexteVersNombre("0,1", ','); };
    const calc::Extended nearest = model::Nearest("0.1");
    EXPECT_EQ(support::Hex(UnderSettings(kDefault, tenth).value), support::Hex(nearest));
    EXPECT_EQ(support::Hex(UnderSettings(kTowardZero53, tenth).value), support::Hex(nearest));
    auto overflow = [] { return calc::TexteVersNombre("1E4999", ','); };
    EXPECT_EQ(UnderSettings(kTrapping, overflow).error, support::ConversionMessage("1E4999"));
}

TEST(ConversionEnvironment, NombreVersTexteIgnoresAndRestoresTheCallersSettings) {
    using support::X;
    const calc::Extended values[] = {
        // 1 + 46116 x 2^-63: its 18-digit integer rounds up only to nearest.
        calc::Extended(1.0) + calc::Extended(46116.0) * calc::Extended(0x1p-63),
        calc::Extended(2.0) / calc::Extended(3.0),
        X("0x1.23456789abcdef12p-16000"),
        X("0x1.fedcba9876543210p+16000"),
        X("0x0.0000000000001234p-16382"),  // subnormal
        X("0x0.00000000000091ap-16385"),   // subnormal: once printed differently under round up
        -model::Nearest("1e-400"),
    };
    for (const calc::Extended v : values) {
        const std::string reference = calc::NombreVersTexte(v, ',');
        for (const FpuSettings& r : {kTowardZero53, kUpward24, kTrapping}) {
            SCOPED_TRACE(support::Hex(v) + " under " + callerfpu::Describe(r));
            const auto o = UnderSettings(r, [&] { return calc::NombreVersTexte(v, ','); });
            EXPECT_EQ(o.value, reference);
            EXPECT_EQ(o.after.control, o.before.control);
            EXPECT_EQ(o.after.flags, o.before.flags);
        }
    }
}

// Once printed as "8,49331500770918E-4948" by a clang Release build under a
// caller's round-up control word.
TEST(ConversionEnvironment, SubnormalPrintsItsRoundToNearestDigits) {
    EXPECT_EQ(calc::NombreVersTexte(support::X("0x0.00000000000091ap-16385"), ','), "8,49331490928617E-4948");
}

}  // namespace
