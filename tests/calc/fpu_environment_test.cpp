// The conversions run with every exception masked, round to nearest and a
// 64-bit significand whatever the caller set, and give the caller back its
// own control word with the exception flags cleared, on return and on throw.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exceptions.h"
#include "fpu.h"
#include "number_text.h"
#include "test_support.h"

namespace {

using calc::EcrireMotControle;
using calc::EffacerDrapeauxX87;
using calc::LireMotControle;
using calc::LireMotEtat;

constexpr std::uint16_t kDefault = 0x037F;        // all masked, 64-bit, nearest
constexpr std::uint16_t kFlags = 0x003F;          // IE DE ZE OE UE PE
constexpr std::uint16_t kTowardZero53 = 0x0E7F;   // all masked, 53-bit, toward zero
constexpr std::uint16_t kUpward24 = 0x087F;       // all masked, 24-bit, upward
// Toward zero, 53-bit, with invalid, zero-divide and overflow unmasked: a
// conversion that computed under this word would trap on "1E4999".
constexpr std::uint16_t kTrapping = 0x0E72;

template <class T>
struct Outcome {
    T value{};
    std::string error;  // the message when f threw
    std::uint16_t controlAfter = 0;
    std::uint16_t flagsAfter = 0;
};

// Runs f under the caller's control word cw, with an inexact flag pending
// (0.1 computed in the caller's mode), and reads the environment right after,
// before anything else touches the x87.
template <class F>
auto UnderControlWord(std::uint16_t cw, F f) {
    EffacerDrapeauxX87();
    EcrireMotControle(cw);
    volatile long double one = 1.0L;
    volatile long double ten = 10.0L;
    volatile long double pending = one / ten;  // raises the precision flag
    (void)pending;
    Outcome<decltype(f())> o;
    try {
        o.value = f();
    } catch (const calc::Exception& e) {
        o.error = e.Message();
    }
    o.controlAfter = LireMotControle();
    o.flagsAfter = LireMotEtat() & kFlags;
    EffacerDrapeauxX87();
    EcrireMotControle(kDefault);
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

TEST(ConversionEnvironment, TexteVersNombreIgnoresAndRestoresTheCallersControlWord) {
    for (const char* text : kTexts) {
        auto convert = [&] { return calc::TexteVersNombre(text, ','); };
        const auto reference = UnderControlWord(kDefault, convert);
        for (const std::uint16_t cw : {kDefault, kTowardZero53, kUpward24, kTrapping}) {
            SCOPED_TRACE(std::string(text) + " under control word " + std::to_string(cw));
            const auto o = UnderControlWord(cw, convert);
            EXPECT_EQ(support::Hex(o.value), support::Hex(reference.value));
            EXPECT_EQ(o.error, reference.error);
            EXPECT_EQ(o.controlAfter, cw);
            EXPECT_EQ(o.flagsAfter, 0);
        }
    }
}

TEST(ConversionEnvironment, ReferenceValuesAreTheRoundToNearestOnes) {
    auto tenth = [] { return calc::TexteVersNombre("0,1", ','); };
    EXPECT_EQ(support::Hex(UnderControlWord(kDefault, tenth).value), support::Hex(0.1L));
    EXPECT_EQ(support::Hex(UnderControlWord(kTowardZero53, tenth).value), support::Hex(0.1L));
    auto overflow = [] { return calc::TexteVersNombre("1E4999", ','); };
    EXPECT_EQ(UnderControlWord(kTrapping, overflow).error, support::ConversionMessage("1E4999"));
}

TEST(ConversionEnvironment, NombreVersTexteIgnoresAndRestoresTheCallersControlWord) {
    const long double values[] = {
        1.0L + 46116.0L * 0x1p-63L,  // its 18-digit integer rounds up only to nearest
        2.0L / 3.0L,
        0x1.23456789abcdef12p-16000L,
        0x1.fedcba9876543210p+16000L,
        0x0.0000000000001234p-16382L,  // subnormal
        -1e-400L,
    };
    for (const long double v : values) {
        const std::string reference = calc::NombreVersTexte(v, ',');
        for (const std::uint16_t cw : {kTowardZero53, kUpward24, kTrapping}) {
            SCOPED_TRACE(support::Hex(v) + " under control word " + std::to_string(cw));
            const auto o = UnderControlWord(cw, [&] { return calc::NombreVersTexte(v, ','); });
            EXPECT_EQ(o.value, reference);
            EXPECT_EQ(o.controlAfter, cw);
        }
    }
}

}  // namespace
