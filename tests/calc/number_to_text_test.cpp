// NombreVersTexte as tables. Every row runs with both separators: as
// written with ",", and with "," and "." swapped under ".".
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "conversion_test_support.h"
#include "exceptions.h"
#include "number_to_text.h"
#include "replay_output.h"
#include "test_support.h"
#include "text_to_number.h"

namespace {

using namespace conversions;
using support::Hex;

// Expected texts are stored once, with the comma; the tests derive the other form by swapping
// separators.
struct WriteRow {
    const char* what;
    Extended value;
    const char* text;  // with "," as separator
};

// The rows cluster around the points where the layout changes. 10^14 still prints in full with 15
// digits, while 999999999999999 + 1 needs a 16th and becomes "1E15". At the small end 1 / 3000
// keeps its leading zeros, and 1 / 30000 moves to the E form. 12345678901234.56 shows rounding at
// 15 significant digits, not at a fixed number of decimals: the final 6 is dropped and the 5
// before it becomes 6.
const WriteRow kWriteRows[] = {
    {"zero", D(0.0), "0"},
    {"negative zero", D(-0.0), "0"},
    {"0.1 + 0.2", D(0.1) + D(0.2), "0,3"},
    {"0.1 x 3", D(0.1) * 3, "0,3"},
    {"1 - 0.9", 1 - D(0.9), "0,1"},
    {"0.2 - 0.3", D(0.2) - D(0.3), "-0,1"},
    {"1 / 3", D(1) / 3, "0,333333333333333"},
    {"2 / 3", D(2) / 3, "0,666666666666667"},
    {"10 / 3", D(10) / 3, "3,33333333333333"},
    {"double(1/3) x 3", D(1.0 / 3) * 3, "1"},
    {"1 / 81", D(1) / 81, "0,0123456790123457"},
    {"-5 / 2", D(-5) / 2, "-2,5"},
    {"100 / 8", D(100) / 8, "12,5"},
    {"10^14", Decimal("1e14"), "100000000000000"},
    {"1.2 x 10^14", Decimal("1.2e14"), "120000000000000"},
    {"999999999999999", D(999999999999999.0), "999999999999999"},
    {"999999999999999 + 1", D(999999999999999.0) + 1, "1E15"},
    {"999999999999999.5", D(999999999999999.5), "1E15"},
    {"12345678901234.56", Decimal("12345678901234.56"), "12345678901234,6"},
    {"1234567890123456", D(1234567890123456.0), "1,23456789012346E15"},
    {"123456789012345680", D(123456789012345680.0), "1,23456789012346E17"},
    {"0.0001", Decimal("0.0001"), "0,0001"},
    {"0.00001", Decimal("0.00001"), "1E-5"},
    {"0.001", Decimal("0.001"), "0,001"},
    {"0.123456789012345", Decimal("0.123456789012345"), "0,123456789012345"},
    {"0.000099999999999999999", Decimal("0.000099999999999999999"), "0,0001"},
    {"1 / 1024", D(1) / 1024, "0,0009765625"},
    {"1 / 3000", D(1) / 3000, "0,000333333333333333"},
    {"1 / 30000", D(1) / 30000, "3,33333333333333E-5"},
    {"1.5 x 10^20", Decimal("1.5e20"), "1,5E20"},
    {"-1.5 x 10^-7", Decimal("-1.5e-7"), "-1,5E-7"},
    {"10^300 x 10^300", D(1e300) * D(1e300), "1E600"},
    {"10^-300 x 10^-300", D(1e-300) * D(1e-300), "1E-600"},
    {"1.7 x 10^308 x 10", D(1.7e308) * 10, "1,7E309"},
    {"smallest double", D(0x1p-1074), "4,94065645841247E-324"},
    {"9.98 x 10^-206", Decimal("9.98e-206"), "9,98E-206"},
    {"10^310", Decimal("1e310"), "1E310"},
    {"10^-400", Decimal("1e-400"), "1E-400"},
    {"largest extended", kLargest, "1,18973149535723E4932"},
    {"smallest normal extended", kSmallestNormal, "3,36210314311209E-4932"},
    {"smallest subnormal extended", kSmallestSubnormal, "3,64519953188247E-4951"},
    {"-largest extended", -kLargest, "-1,18973149535723E4932"},
    {"0.99999999999999999", Decimal("0.99999999999999999"), "1"},
    // The 18-digit integer is rounded first, then its 16th digit decides:
    // 1 + 4.9999e-15 becomes ...500 and rounds up.
    {"1 + 46116 x 2^-63", D(1) + D(46116) * D(0x1p-63), "1,00000000000001"},
    {"1 + 46000 x 2^-63", D(1) + D(46000) * D(0x1p-63), "1"},
};

TEST(NombreVersTexte, TableWithBothSeparators) {
    // Each row goes through both overloads, the one returning a string and the one filling a
    // caller's buffer, so the two cannot drift apart unnoticed.
    for (const WriteRow& row : kWriteRows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(calc::NombreVersTexte(row.value, ','), row.text);
        EXPECT_EQ(calc::NombreVersTexte(row.value, '.'), SwapSeparators(row.text));
        // Sized by the library's own constant, so the longest rows, such as the negated largest
        // value, also exercise that limit.
        char buffer[calc::kMaxTextSize];
        const std::size_t length = calc::NombreVersTexte(row.value, ',', buffer);
        EXPECT_EQ(std::string(buffer, length), row.text);
    }
}

// The same table through calc-replay --text, values given in hex from stdin.
TEST(NombreVersTexte, TableThroughCalcReplay) {
    for (const char decimalSeparator : {',', '.'}) {
        std::string input;
        // One value per line in table order; the output carries no row name, so the position is
        // the sole link back to the row.
        for (const WriteRow& row : kWriteRows) input += Hex(row.value) + "\n";
        const std::vector<std::string> lines =
            replay_json::Run({"--text", "--separator", std::string(1, decimalSeparator)}, input);
        // Stops the test on a count mismatch, before the loop uses kWriteRows[k] for a line that
        // has no row.
        ASSERT_EQ(lines.size(), std::size(kWriteRows));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(kWriteRows[k].what);
            const std::string text = kWriteRows[k].text;
            EXPECT_EQ(replay_json::Field(lines[k], "text"), decimalSeparator == ',' ? text : SwapSeparators(text));
        }
    }
}

TEST(NombreVersTexte, DecimalForm) {
    // The digits hold no trailing zeros and are empty for zero, whose sign is dropped as well: -0
    // is expected as not negative.
    struct Case {
        Extended value;
        const char* digitChars;
        int exponent;
        bool negative;
    };
    // 999999999999999.5 is the carry case: fifteen nines round up to a single "1" and the exponent
    // moves from 15 to 16. The last two rows pin the exponents at both ends of the extended range.
    const Case cases[] = {
        {D(0.0), "", 0, false},
        {D(-0.0), "", 0, false},
        {D(-2.5), "25", 1, true},
        {D(999999999999999.5), "1", 16, false},
        {Decimal("0.0001"), "1", -3, false},
        {kSmallestSubnormal, "364519953188247", -4950, false},
        {kLargest, "118973149535723", 4933, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.value));
        const calc::DecimalForm form = calc::ToDecimalForm(c.value);
        EXPECT_EQ(form.DigitsText(), c.digitChars);
        EXPECT_EQ(form.Exponent, c.exponent);
        EXPECT_EQ(form.Negative, c.negative);
    }
}

// Every text that the engine shows reads back within one rounding of the
// value shown, with either separator.
TEST(NombreVersTexte, ShownTextsReadBack) {
    // Writing, reading and writing again must settle on the same text. The value read back may
    // differ from row.value, as with 2 / 3, where only 15 digits survive, so comparing the numbers
    // would fail.
    for (const WriteRow& row : kWriteRows) {
        for (const char decimalSeparator : {',', '.'}) {
            SCOPED_TRACE(std::string(row.what) + " separator " + decimalSeparator);
            const std::string text = calc::NombreVersTexte(row.value, decimalSeparator);
            // Reads with the separator used for writing; with the other one, a text that has a
            // fraction would be rejected.
            const Extended back = calc::TexteVersNombre(text, decimalSeparator);
            EXPECT_EQ(calc::NombreVersTexte(back, decimalSeparator), text);
        }
    }
}

}  // namespace
