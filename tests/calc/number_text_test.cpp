// The two conversions between display text and numbers, as tables. Every
// row runs with both separators: as written with ",", and with "," and "."
// swapped under ".".
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exceptions.h"
#include "mpfr_model.h"
#include "number_to_text.h"
#include "powers_of_ten.h"
#include "replay_output.h"
#include "test_support.h"
#include "text_to_number.h"
#include "windows1252.h"

namespace {

using support::Hex;

// One pass with an else branch exchanges the two characters. Two successive replacements would
// merge them, because the second would also change what the first had written.
std::string SwapSeparators(std::string text) {
    for (char& c : text) {
        if (c == ',') c = '.';
        else if (c == '.') c = ',';
    }
    return text;
}

using calc::Extended;

// The extended value nearest to a decimal number.
Extended Decimal(const char* text) { return model::PlusProche(text); }
// Wrapping operands in D makes an expression such as D(0.1) + D(0.2) run in extended arithmetic;
// with plain doubles the sum would be rounded to 53 bits first.
Extended D(double d) { return d; }

// The extended format stores its leading bit explicitly. The largest value therefore has all 64
// bits set under the highest finite field, and the smallest normal has bit 63 alone under field 1.
const Extended kLargest = Extended::Champs(false, 0x7FFE, ~std::uint64_t{0});
const Extended kSmallestNormal = Extended::Champs(false, 1, std::uint64_t{1} << 63);
const Extended kSmallestSubnormal = Extended::Champs(false, 0, 1);

// Units in the last place between two finite extended values of one sign:
// how many encodings lie between them.
double UlpsApart(Extended a, Extended b) {
    // Numbers the encodings in order of magnitude. The largest subnormal gets 2^63 - 1 and the
    // smallest normal 2^63, so the two are one step apart across the boundary. The sign is
    // ignored, which is why both arguments must share it.
    auto rang = [](Extended x) {
        // Denormals count up from 0, each binade above adds 2^63 steps.
        const std::int64_t champ = x.Exposant() == 0 ? 0 : x.Exposant() - 1;
        const std::uint64_t sig = x.Exposant() == 0 ? x.Significande() : x.Significande() - (std::uint64_t{1} << 63);
        // 128 bits are needed because the field runs up to 32766 and each step of it is worth
        // 2^63.
        return static_cast<__int128>(champ) * (static_cast<__int128>(1) << 63) + static_cast<__int128>(sig) +
               (x.Exposant() == 0 ? 0 : static_cast<__int128>(1) << 63);
    };
    const __int128 ecart = rang(a) - rang(b);
    return static_cast<double>(ecart < 0 ? -ecart : ecart);
}

// With ulps left at 0 the result must match the nearest extended value exactly, compared as Hex
// strings. A positive ulps is for rows whose scaling takes several roundings and may end a step or
// two from the nearest value.
struct ReadRow {
    std::string text;       // with "," as separator
    const char* expected;   // a decimal, or nullptr when the text must fail
    double ulps = 0;        // allowed distance from the nearest extended value
};

// Texts are std::string so that rows can be built thousands of characters long. In the row with
// "\xA0" the literal is split in two, since a hex escape would otherwise take the following 7 as
// one more digit. Near the end, "1," with 5000 zeros fails although its value is 1, because the
// digits are accumulated as one integer before the fraction is scaled away, while 5200 zeros
// before a final 1 accumulate to just 1 and scale down to zero.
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
        for (const char separateur : {',', '.'}) {
            const std::string text = separateur == ',' ? row.text : SwapSeparators(row.text);
            // Cut to 40 characters because some rows run to thousands.
            SCOPED_TRACE("text \"" + text.substr(0, 40) + "\" separator " + separateur);
            if (row.expected == nullptr) {
                // A try block instead of EXPECT_THROW, because the caught exception's message and
                // kind are checked too. A conversion that wrongly succeeds reports the value it
                // gave.
                try {
                    const Extended v = calc::TexteVersNombre(text, separateur);
                    ADD_FAILURE() << "converted to " << Hex(v);
                } catch (const calc::EConvertError& e) {
                    // The expected message is built from the text after swapping, so it must quote
                    // what was actually passed in this round.
                    EXPECT_EQ(e.Message(), support::ConversionMessage(text));
                    EXPECT_STREQ(e.Kind(), "EConvertError");
                }
                continue;
            }
            const Extended expected = Decimal(row.expected);
            const Extended v = calc::TexteVersNombre(text, separateur);
            if (row.ulps == 0) {
                EXPECT_EQ(Hex(v), Hex(expected));
            } else {
                EXPECT_LE(UlpsApart(v, expected), row.ulps) << Hex(v) << " vs " << Hex(expected);
            }
        }
    }
}

// The same table through calc-replay --number, texts given as arguments.
TEST(TexteVersNombre, TableThroughCalcReplay) {
    for (const char separateur : {',', '.'}) {
        // All rows of one separator go into a single Run call, so results are matched to rows
        // purely by position.
        std::vector<std::string> arguments{"--number", "--separator", std::string(1, separateur)};
        std::vector<std::string> texts;
        for (const ReadRow& row : kReadRows) {
            texts.push_back(separateur == ',' ? row.text : SwapSeparators(row.text));
            // The rows hold single-byte characters such as 0xA0, so the arguments are converted to
            // UTF-8, while texts keeps the original bytes for the direct conversion compared
            // below.
            arguments.push_back(calc::Windows1252VersUtf8(texts.back()));
        }
        const std::vector<std::string> lines = replay_json::Run(arguments);
        // An ASSERT, not an EXPECT: with a different number of lines the loop would index past the
        // end or pair lines with the wrong rows.
        ASSERT_EQ(lines.size(), texts.size());
        for (std::size_t k = 0; k < texts.size(); ++k) {
            SCOPED_TRACE("text \"" + texts[k].substr(0, 40) + "\" separator " + separateur);
            if (kReadRows[k].expected == nullptr) {
                // A failed row must carry the error kind and no value field at all.
                EXPECT_EQ(replay_json::ErrorKind(lines[k]), "EConvertError");
                EXPECT_EQ(replay_json::Field(lines[k], "value"), "<missing>");
            } else {
                // Compared with the direct library call rather than with the table's decimal, so
                // no ulps allowance is needed: both routes must give the same bits.
                EXPECT_EQ(replay_json::Field(lines[k], "value"), Hex(calc::TexteVersNombre(texts[k], separateur)));
            }
        }
    }
}

TEST(TexteVersNombre, OtherSeparatorAndThousandsMarkFail) {
    // The character that is not the separator is not skipped as a grouping mark. "1,000.5" under
    // "." stops after the 1, and the rest of the text makes it fail.
    for (const auto& [text, separateur] : {std::pair{"2,5", '.'}, {",", '.'}, {"1.5", ','}, {".", ','},
                                           {"1,000.5", '.'}, {"1.000,5", ','}}) {
        EXPECT_THROW(calc::TexteVersNombre(text, separateur), calc::EConvertError) << text;
    }
    // The same shapes succeed once the separator matches, which shows that the failures above come
    // from the separator alone.
    EXPECT_EQ(calc::TexteVersNombre("2.5", '.'), D(2.5));
    EXPECT_EQ(calc::TexteVersNombre(".", '.'), D(0));
}

// The narrowing into an operand is a second rounding.
TEST(TexteVersNombre, NarrowingToDoubleRoundsTwice) {
    // The 18-digit integer fits in 64 bits, so the extended value is exact. Doubles of this size
    // are 16 apart, and narrowing moves it from ...678 to ...680.
    EXPECT_EQ(calc::VersDouble(calc::TexteVersNombre("123456789012345678", ',')), 123456789012345680.0);
    const double nearest = 8.44116263;
    // Rounding to 64 bits first and to 53 afterwards lands one double above the one that the
    // compiler gets by rounding the decimal once. The test pins that neighbour, so a direct
    // conversion to double would fail here.
    EXPECT_EQ(calc::VersDouble(calc::TexteVersNombre("8,44116263", ',')), std::nextafter(nearest, 10.0));
    // 10^500 is far above the largest double yet finite in the extended format, so reading must
    // not go through a double.
    const Extended big = calc::TexteVersNombre("1E0500", ',');
    EXPECT_TRUE(big.EstFini());
    EXPECT_GT(big, D(DBL_MAX));
}

TEST(TexteVersNombre, UnderflowKeepsSubnormalsAndSign) {
    // 10^-4940 lies between the smallest subnormal, about 3.6 x 10^-4951, and the smallest normal,
    // about 3.4 x 10^-4932, so it must come back nonzero but below the normal range.
    const Extended tiny = calc::TexteVersNombre("1E-4940", ',');
    EXPECT_GT(tiny, D(0));
    EXPECT_LT(tiny, kSmallestNormal);
    // Comparing with zero could not show the sign, since -0 equals +0; the sign bit is therefore
    // asked for directly.
    EXPECT_TRUE(calc::TexteVersNombre("-1E-4999", ',').Negatif());
    EXPECT_TRUE(calc::TexteVersNombre("-,", ',').Negatif());
    EXPECT_FALSE(calc::TexteVersNombre("+0", ',').Negatif());
}

// The message quotes the whole text as passed, blanks, 8-bit characters and
// length included.
TEST(TexteVersNombre, MessageQuotesTheWholeText) {
    // Chosen to break a message that trims blanks, re-encodes the 0xE9 byte, shortens long input
    // or escapes the quote character.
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

// The value is built in extended arithmetic and what names the row in failure output, because many
// values have no short exact decimal.
struct WriteRow {
    const char* what;
    Extended value;
    const char* text;  // with "," as separator
};

// Several rows sit on a layout limit. 0.000099999999999999999 has 17 nines: rounding to 15 digits
// carries out, the exponent rises from -4 to -3, and the text changes from the E form to "0,0001".
// In the last row 46000 x 2^-63 is about 4.987 x 10^-15, so the 18 digits end in 499, the 16th
// digit is 4, and the result stays "1".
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
    for (const WriteRow& row : kWriteRows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(calc::NombreVersTexte(row.value, ','), row.text);
        // Swapping the expected text is enough because a written number has no grouping marks, so
        // the separator is the one character that may differ.
        EXPECT_EQ(calc::NombreVersTexte(row.value, '.'), SwapSeparators(row.text));
        char buffer[calc::kTailleTexteMax];
        const std::size_t length = calc::NombreVersTexte(row.value, ',', buffer);
        // The string is built from the returned length, so the check does not rely on a terminator
        // in the buffer.
        EXPECT_EQ(std::string(buffer, length), row.text);
    }
}

// The same table through calc-replay --text, values given in hex from stdin.
TEST(NombreVersTexte, TableThroughCalcReplay) {
    for (const char separateur : {',', '.'}) {
        std::string input;
        // Values travel as Hex rather than as decimals, so no reading step can round them before
        // they are written.
        for (const WriteRow& row : kWriteRows) input += Hex(row.value) + "\n";
        const std::vector<std::string> lines =
            replay_json::Run({"--text", "--separator", std::string(1, separateur)}, input);
        ASSERT_EQ(lines.size(), std::size(kWriteRows));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(kWriteRows[k].what);
            const std::string text = kWriteRows[k].text;
            EXPECT_EQ(replay_json::Field(lines[k], "text"), separateur == ',' ? text : SwapSeparators(text));
        }
    }
}

// Checks digits and exponent before any layout. The value is 0.digits x 10^exponent, so -2.5 is
// "25" with exponent 1, and the smallest subnormal has -4950 here although its text shows E-4951.
TEST(NombreVersTexte, DecimalForm) {
    struct Case {
        Extended value;
        const char* chiffres;
        int exposant;
        bool negatif;
    };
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
        const calc::FormeDecimale forme = calc::VersFormeDecimale(c.value);
        EXPECT_EQ(forme.ChiffresTexte(), c.chiffres);
        EXPECT_EQ(forme.Exposant, c.exposant);
        EXPECT_EQ(forme.Negatif, c.negatif);
    }
}

// Every text that the engine shows reads back within one rounding of the
// value shown, with either separator.
TEST(NombreVersTexte, ShownTextsReadBack) {
    for (const WriteRow& row : kWriteRows) {
        for (const char separateur : {',', '.'}) {
            SCOPED_TRACE(std::string(row.what) + " separator " + separateur);
            const std::string text = calc::NombreVersTexte(row.value, separateur);
            const Extended back = calc::TexteVersNombre(text, separateur);
            // Texts are compared, not values: 15 digits cannot restore all 64 bits. The text of 1
            // / 3 reads back as a slightly different number, which must still be written with the
            // same digits.
            EXPECT_EQ(calc::NombreVersTexte(back, separateur), text);
        }
    }
}

TEST(PuissanceDix, ScalesInBothDirections) {
    EXPECT_EQ(calc::PuissanceDix(D(7), 0), D(7));
    // 3 x 10^20 is exact in 64 bits, so scaling up and back down has to return exactly 3.
    EXPECT_EQ(calc::PuissanceDix(D(3), 20), Decimal("3e20"));
    EXPECT_EQ(calc::PuissanceDix(Decimal("3e20"), -20), D(3));
    EXPECT_EQ(calc::PuissanceDix(D(1), -5120), D(0));
    // The result is zero by the size of the exponent alone. The largest extended value times
    // 10^-6000 would be near 10^-1068, well inside the range.
    EXPECT_EQ(calc::PuissanceDix(kLargest, -6000), D(0));
    // 10^300 is 10^12 then 10^288: two roundings, not always the nearest.
    EXPECT_EQ(calc::PuissanceDix(D(1), 300), Decimal("1e12") * Decimal("1e288"));
    // The negative direction divides by the same two powers in the same order. Multiplying by
    // inverses, or dividing once by 10^300, could round differently.
    EXPECT_EQ(calc::PuissanceDix(D(1), -300), D(1) / Decimal("1e12") / Decimal("1e288"));
    EXPECT_EQ(calc::PuissanceDix(D(1), 4607), Decimal("1e31") * Decimal("1e480") * Decimal("1e4096"));  // 31 + 32 x 15 + 512 x 8
}

}  // namespace
