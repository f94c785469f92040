// TexteVersNombre as tables. Every row runs with both separators: as
// written with ",", and with "," and "." swapped under ".".
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "conversion_test_support.h"
#include "exceptions.h"
#include "replay_output.h"
#include "test_support.h"
#include "text_to_number.h"
#include "windows1252.h"

namespace {

using namespace conversions;
using support::Hex;

// Checks how calc::TexteVersNombre turns typed text into an extended value or an EConvertError.
// One table, kReadRows, drives two tests: the first calls the function directly and compares the
// result with the decimal in the row, the second sends the same texts to calc-replay --number and
// compares its output with the direct call. The later tests add separators that do not match, the
// narrowing to double, underflow with its sign, and the exact message.
struct ReadRow {
    std::string text;       // with "," as separator
    const char* expected;   // a decimal, or nullptr when the text must fail
    double ulps = 0;        // allowed distance from the nearest extended value
};

// The exponent rows follow from the stop at 500. In 0E4999 the value runs 4, 49, 499, still below
// 500, so the last 9 is read and gives 4999. In 0E5000 it reaches 500 after three digits, the last
// 0 is left over and the text fails, although the number would be zero. "\xA0" and "7" are
// separate literals because the hexadecimal escape would otherwise take in the 7.
const ReadRow kReadRows[] = {
    // Syntax.
    {"", nullptr},
    {"   ", nullptr},
    {"0", "0"},
    {",", "0"},
    {"-,", "-0"},
    {"-0", "-0"},
    {"1,", "1"},
    {",5", "0.5"},
    {"12,3,4", nullptr},
    {" 7", "7"},
    {"7 ", "7"},
    {"  7  ", "7"},
    {"\t7", nullptr},
    {"7\n", nullptr},
    {"\xA0" "7", nullptr},
    {"-3", "-3"},
    {"+3", "3"},
    {" -,5", "-0.5"},
    {"- 3", nullptr},
    {"--3", nullptr},
    {"+-3", nullptr},
    {"-", nullptr},
    {"+", nullptr},
    {"00012", "12"},
    {"1E3", "1000"},
    {"1e-3", "0.001"},
    {"1,5e+2", "150"},
    {"1E", "1"},
    {"1E+", "1"},
    {"1E-", "1"},
    {"E3", nullptr},
    {",E3", "0"},
    {",e", "0"},
    {"1 E3", nullptr},
    {"1E 3", nullptr},
    {"1E3,5", nullptr},
    {"1E3E", nullptr},
    {"1 000", nullptr},
    {"1.5", nullptr},
    {",,", nullptr},
    {"0x10", nullptr},
    {"INF", nullptr},
    {"nan", nullptr},
    {"Math. error", nullptr},
    {"Text error", nullptr},
    // Single rounding for up to 19 digits and exponents within 27.
    {"123456789012345678", "123456789012345678"},
    {"8,44116263", "8.44116263"},
    {"1234567890123456789", "1234567890123456789"},
    {"0,1", "0.1"},
    {"9,999999999999999999E-27", "9.999999999999999999e-27"},
    // Exponent digits are read while the value so far is below 500.
    {"1E0500", "1e500", 1},
    {"1E+0500", "1e500", 1},
    {"1E499", "1e499", 1},
    {"1E0000004931", "1e4931", 2},
    {"1E5000", nullptr},
    {"1E-5000", nullptr},
    {"0E5000", nullptr},
    {"1E49999", nullptr},
    {"0E4999", "0"},
    {"0E0000004999", "0"},
    // Beyond the extended range fails; below it is zero or subnormal.
    {"1,1E4932", "1.1e4932", 2},
    {"1,2E4932", nullptr},
    {"1E4999", nullptr},
    {"1E0000004999", nullptr},
    {"1E-4999", "0"},
    {"-1E-4999", "-0"},
    {"1E-0000004999", "0"},
    {std::string(5000, '9'), nullptr},
    {"1," + std::string(5000, '0'), nullptr},  // the accumulation itself overflows
    {"," + std::string(5200, '9'), nullptr},   // ... even when the scaling would bring it back
    {"," + std::string(5200, '0') + "1", "0"},
};

TEST(TexteVersNombre, TableWithBothSeparators) {
    for (const ReadRow& row : kReadRows) {
        for (const char decimalSeparator : {',', '.'}) {
            // Dots are swapped as well: 1.5 becomes 1,5 and must still fail under the other
            // separator.
            const std::string text = decimalSeparator == ',' ? row.text : SwapSeparators(row.text);
            SCOPED_TRACE("text \"" + text.substr(0, 40) + "\" separator " + decimalSeparator);
            if (row.expected == nullptr) {
                try {
                    const Extended v = calc::TexteVersNombre(text, decimalSeparator);
                    ADD_FAILURE() << "converted to " << Hex(v);
                } catch (const calc::EConvertError& e) {
                    EXPECT_EQ(e.Message(), support::ConversionMessage(text));
                    EXPECT_STREQ(e.Kind(), "EConvertError");
                }
                continue;
            }
            const Extended expected = Decimal(row.expected);
            const Extended v = calc::TexteVersNombre(text, decimalSeparator);
            if (row.ulps == 0) {
                // Comparing the hexadecimal text also tells -0 from 0, which == on the values
                // would not.
                EXPECT_EQ(Hex(v), Hex(expected));
            } else {
                EXPECT_LE(UlpsApart(v, expected), row.ulps) << Hex(v) << " vs " << Hex(expected);
            }
        }
    }
}

// The same table through calc-replay --number, texts given as arguments.
TEST(TexteVersNombre, TableThroughCalcReplay) {
    for (const char decimalSeparator : {',', '.'}) {
        std::vector<std::string> arguments{"--number", "--separator", std::string(1, decimalSeparator)};
        std::vector<std::string> texts;
        for (const ReadRow& row : kReadRows) {
            texts.push_back(decimalSeparator == ',' ? row.text : SwapSeparators(row.text));
            // The program is given UTF-8 while the table holds Windows-1252: the byte A0 becomes
            // C2 A0. texts keeps the unconverted form for the direct call below.
            arguments.push_back(calc::Windows1252ToUtf8(texts.back()));
        }
        const std::vector<std::string> lines = replay_json::Run(arguments);
        // Line k answers text k, so the counts must match before any indexing. The newline in
        // "7\n" has to come out escaped in the error message, or it would add a line.
        ASSERT_EQ(lines.size(), texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE("text \"" + texts[k].substr(0, 40) + "\" separator " + decimalSeparator);
            if (kReadRows[k].expected == nullptr) {
                EXPECT_EQ(replay_json::ErrorKind(lines[k]), "EConvertError");
                EXPECT_EQ(replay_json::Field(lines[k], "value"), "<missing>");
            } else {
                // Compared with the direct call, not with the row's decimal, so even rows with an
                // ulps allowance must agree to the last bit.
                EXPECT_EQ(replay_json::Field(lines[k], "value"), Hex(calc::TexteVersNombre(texts[k], decimalSeparator)));
            }
        }
    }
}

TEST(TexteVersNombre, OtherSeparatorAndThousandsMarkFail) {
    for (const auto& [text, decimalSeparator] : {std::pair{"2,5", '.'}, {",", '.'}, {"1.5", ','}, {".", ','},
                                           {"1,000.5", '.'}, {"1.000,5", ','}}) {
        EXPECT_THROW(calc::TexteVersNombre(text, decimalSeparator), calc::EConvertError) << text;
    }
    EXPECT_EQ(calc::TexteVersNombre("2.5", '.'), D(2.5));
    EXPECT_EQ(calc::TexteVersNombre(".", '.'), D(0));
}

// The narrowing into an operand is a second rounding.
TEST(TexteVersNombre, NarrowingToDoubleRoundsTwice) {
    // The integer fits a 64-bit significand exactly, but between 2^56 and 2^57 doubles are 16
    // apart, so the final 678 goes up to 680.
    EXPECT_EQ(calc::ToDouble(calc::TexteVersNombre("123456789012345678", ',')), 123456789012345680.0);
    const double nearest = 8.44116263;
    // The decimal lies just below the midpoint of two doubles. Rounding to extended lands on the
    // midpoint, and the tie then goes to the even neighbour, one step above the nearest double.
    EXPECT_EQ(calc::ToDouble(calc::TexteVersNombre("8,44116263", ',')), std::nextafter(nearest, 10.0));
    const Extended big = calc::TexteVersNombre("1E0500", ',');
    EXPECT_TRUE(big.IsFinite());
    EXPECT_GT(big, D(DBL_MAX));
}

TEST(TexteVersNombre, UnderflowKeepsSubnormalsAndSign) {
    // 1E-4940 is below the smallest normal value, about 3.4E-4932, but above the smallest
    // subnormal, about 3.6E-4951.
    const Extended tiny = calc::TexteVersNombre("1E-4940", ',');
    EXPECT_GT(tiny, D(0));
    EXPECT_LT(tiny, kSmallestNormal);
    EXPECT_TRUE(calc::TexteVersNombre("-1E-4999", ',').Negative());
    EXPECT_TRUE(calc::TexteVersNombre("-,", ',').Negative());
    EXPECT_FALSE(calc::TexteVersNombre("+0", ',').Negative());
}

// The message quotes the whole text as passed, blanks, 8-bit characters and
// length included.
TEST(TexteVersNombre, MessageQuotesTheWholeText) {
    // The last text is a lone quote mark, which is neither doubled nor escaped: the message starts
    // with three in a row.
    const std::string texts[] = {"", "12,3,4", "  1 2  ", "caf\xE9", std::string(5000, '9'), "'"};
    for (const std::string& text : texts) {
        try {
            calc::TexteVersNombre(text, ',');
            ADD_FAILURE() << text;
        } catch (const calc::Exception& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' n'est pas une valeur en virgule flottante correcte");
        }
    }
    EXPECT_EQ(calc::ConversionError("").Message(), "'' n'est pas une valeur en virgule flottante correcte");
}

}  // namespace
