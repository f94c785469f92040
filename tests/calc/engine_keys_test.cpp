// Key sequences from the start state and what the window shows afterwards.
// Each row presses its keys on a fresh engine; the columns give the state
// after the last key, the display checks run during that key, the error that
// key raised, and the errors raised by earlier keys of the row.
#include <gtest/gtest.h>

#include <map>

#include "key_script.h"
#include "mpfr_model.h"
#include "replay_output.h"
#include "test_support.h"

namespace {

struct KeyRow {
    const char* keys;
    const char* display;
    double nombre1;
    double nombre2;
    const char* operateur;
    int resultat;
    int changes;
    const char* error = "";    // raised by the last key
    const char* earlier = "";  // raised by the keys before it
    char decimalSeparator = ',';
};

// 5 / 3 rounded once to extended, then to a double.
const double kFiveThirds = *model::ToDouble(model::Operation(5, '/', 3));

const KeyRow kKeyRows[] = {
    // The trace of a calculation and its repetition.
    {"[1][2]", "12", 0, 12, "", 0, 1},
    {"[1][2][+]", "", 12, 12, "+", 0, 1},
    {"[1][2][+][3][4]", "34", 12, 34, "+", 0, 1},
    {"[1][2][+][3][4][=]", "46", 46, 34, "+", 1, 1},
    {"[1][2][+][3][4][=][=]", "80", 80, 34, "+", 1, 1},
    {"[1][2][+][3][4][=][=][7]", "7", 80, 80, "+", 0, 2},
    {"[1][2][+][3][4][=][=][7][=]", "160", 160, 80, "+", 1, 1},
    {"[7][+][5][=]", "12", 12, 5, "+", 1, 1},
    {"[7][+][5][=][=]", "17", 17, 5, "+", 1, 1},

    // A digit after "=" converts the shown result into Nombre2 first.
    {"[2][+][3][=]", "5", 5, 3, "+", 1, 1},
    {"[2][+][3][=][7]", "7", 5, 5, "+", 0, 2},
    {"[2][+][3][=][7][=]", "10", 10, 5, "+", 1, 1},
    {"[2][+][3][=][7][+][1][=]", "8", 8, 1, "+", 1, 1},
    // The operator key does not evaluate the pending operation.
    {"[2][+][3][x]", "", 3, 3, "x", 0, 1},

    // The division guard looks at the display text, not at the divisor.
    {"[5][/][0][=]", "Math. error", 5, 0, "/", 1, 1},
    {"[5][/][0][=][=]", "Math. error", 5, 0, "/", 1, 0, "EZeroDivide"},
    {"[5][/][0][=][=][3]", "Math. error", 5, 0, "/", 1, 0, "EConvertError", "EZeroDivide"},
    {"[5][/][0][=][=][3][CE][3][=]", "1,66666666666667", kFiveThirds, 3, "/", 1, 1, "",
     "EZeroDivide EConvertError"},
    {"[8][/][0][0][=]", "00", 8, 0, "/", 1, 0, "EZeroDivide"},
    {"[0][/][0][0][=]", "00", 0, 0, "/", 1, 0, "EInvalidOp"},
    {"[0][/][=]", "", 0, 0, "/", 1, 0, "EInvalidOp"},
    {"[7][/][0][CE][=]", "", 7, 0, "/", 1, 0, "EZeroDivide"},
    {"[7][/][0][,][0][=]", "0,0", 7, 0, "/", 1, 0, "EZeroDivide"},
    {"[0][/][5][=]", "0", 0, 5, "/", 1, 1},
    {"[0][/][5][=][=]", "Math. error", 0, 5, "/", 1, 1},

    // "=" before any operator only sets the mode; digits then fail on the
    // empty display until "Clear" or "CE".
    {"[=]", "", 0, 0, "", 1, 0},
    {"[=][5]", "", 0, 0, "", 1, 0, "EConvertError"},
    {"[=][5][,]", "", 0, 0, "", 1, 0, "EConvertError", "EConvertError"},
    {"[=][5][CE][5]", "5", 0, 5, "", 0, 1, "", "EConvertError"},
    {"[=][5][Clear][5]", "5", 0, 5, "", 0, 1, "", "EConvertError"},
    {"[1][2][=]", "12", 0, 12, "", 1, 0},
    {"[1][2][=][3]", "3", 0, 12, "", 0, 2},

    // An operator key on an empty display fails and changes nothing.
    {"[+]", "", 0, 0, "", 0, 0, "EConvertError"},
    {"[5][+][+]", "", 5, 5, "+", 0, 0, "EConvertError"},
    {"[7][x][CE][+]", "", 7, 7, "x", 0, 0, "EConvertError"},

    // "Clear" keeps the operator, "CE" keeps the operands too.
    {"[9][x][Clear]", "", 0, 0, "x", 0, 0},
    {"[9][x][3][Clear]", "", 0, 0, "x", 0, 1},
    {"[9][x][Clear][4][=]", "0", 0, 4, "x", 1, 1},
    {"[9][x][CE][4][=]", "36", 36, 4, "x", 1, 1},

    // The comma is a digit key.
    {"[1][,][5][+][2][=]", "3,5", 3.5, 2, "+", 1, 1},
    {"[,]", ",", 0, 0, "", 0, 1},
    {"[1][,][,]", "1,,", 0, 1, "", 0, 1, "EConvertError"},
    {"[1][,]", "1,", 0, 1, "", 0, 1, "EConvertError", "", '.'},
    {"{2.5}[+][2][=]", "4.5", 4.5, 2, "+", 1, 1, "", "", '.'},

    // Typed text is display text like any other.
    {"{1E300}[x]{1E30}[0]", "1E300", 1e300, 1e300, "x", 0, 1},
    {"{1E300}[x]{1E30}[0][=]", "1E600", 1e300, 1e300, "x", 1, 1, "EOverflow"},
    {"{1E-300}[x]{1E-30}[0][=]", "1E-600", 0, 1e-300, "x", 1, 1},
    {"{-0}[+]", "", -0.0, 0, "+", 0, 1},

    // A floating-point fault leaves nothing behind for the next calculation.
    {"[5][/][0][0][=][Clear][1][+][1][=]", "2", 2, 1, "+", 1, 1, "", "EZeroDivide"},
    {"{1E300}[x]{1E30}[0][=][Clear][1][+][1][=]", "2", 2, 1, "+", 1, 1, "", "EOverflow"},

    // The display check replaces exactly "A..Z" and "a..z", and runs again
    // for its own replacement.
    {"{A..Z}", "Text error", 0, 0, "", 0, 2},
    {"{a..z}", "Text error", 0, 0, "", 0, 2},
    {"{A..z}", "A..z", 0, 0, "", 0, 1},
    {"{1E3}", "1E3", 0, 0, "", 0, 1},
    {"{A..Z}[+]", "Text error", 0, 0, "", 0, 0, "EConvertError"},
    {"{A..Z}[5]", "Text error5", 0, 0, "", 0, 1, "EConvertError"},
    {"[1][+][1][=]{a..z}[3]", "Text error", 2, 1, "+", 1, 0, "EConvertError"},

    // Writing the text already shown is no change.
    {"[0][+][0][=]", "0", 0, 0, "+", 1, 0},
    {"[CE]", "", 0, 0, "", 0, 0},
};

TEST(EngineKeys, SequencesFromTheStartState) {
    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(std::string(row.keys) + " (separator " + row.decimalSeparator + ")");
        calc::Session session(row.decimalSeparator);
        const std::vector<calc::StepRecord> outcomes = keys::Press(session, row.keys);
        ASSERT_FALSE(outcomes.empty());
        const calc::StepRecord& last = outcomes.back();
        EXPECT_EQ(last.after.display, row.display);
        EXPECT_EQ(support::Hex(last.after.nombre1), support::Hex(row.nombre1));
        EXPECT_EQ(support::Hex(last.after.nombre2), support::Hex(row.nombre2));
        EXPECT_EQ(last.after.operateur, row.operateur);
        EXPECT_EQ(last.after.resultat, row.resultat);
        EXPECT_EQ(last.outcome.changes, row.changes);
        EXPECT_EQ(last.outcome.kind, row.error) << last.outcome.message;
        EXPECT_EQ(keys::EarlierErrors(outcomes), row.earlier);
    }
}

// The same rows through calc-replay, the interface scripts and regression
// checks are written against: all scripts of one separator in one run, read
// from standard input, each script's records ending with an empty line.

TEST(EngineKeys, SequencesFromTheStartStateThroughCalcReplay) {
    std::map<char, std::vector<const KeyRow*>> bySeparator;
    for (const KeyRow& row : kKeyRows) bySeparator[row.decimalSeparator].push_back(&row);
    for (const auto& [decimalSeparator, rows] : bySeparator) {
        std::string scripts;
        for (const KeyRow* row : rows) scripts += std::string(row->keys) + "\n";
        const auto results = replay_json::Scripts(decimalSeparator, scripts);
        ASSERT_EQ(results.size(), rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const KeyRow& row = *rows[k];
            SCOPED_TRACE(std::string(row.keys) + " (separator " + row.decimalSeparator + ")");
            ASSERT_FALSE(results[k].empty());
            const std::string& last = results[k].back();
            EXPECT_EQ(replay_json::Field(last, "display"), row.display);
            EXPECT_EQ(replay_json::Field(last, "nombre1"), support::Hex(row.nombre1));
            EXPECT_EQ(replay_json::Field(last, "nombre2"), support::Hex(row.nombre2));
            EXPECT_EQ(replay_json::Field(last, "operateur"), row.operateur);
            EXPECT_EQ(replay_json::Field(last, "resultat"), std::to_string(row.resultat));
            EXPECT_EQ(replay_json::Field(last, "changes"), std::to_string(row.changes));
            EXPECT_EQ(replay_json::ErrorKind(last), row.error);
            std::string earlier;
            for (std::size_t i = 0; i + 1 < results[k].size(); ++i) {
                const std::string kind = replay_json::ErrorKind(results[k][i]);
                if (kind.empty()) continue;
                if (!earlier.empty()) earlier += ' ';
                earlier += kind;
            }
            EXPECT_EQ(earlier, row.earlier);
        }
    }
}

TEST(EngineKeys, StartState) {
    calc::Session session;
    const calc::Calculatrice& engine = session.Engine();
    EXPECT_EQ(session.Display(), "");
    EXPECT_EQ(support::Hex(engine.Nombre1), "0x0p+0");
    EXPECT_EQ(support::Hex(engine.Nombre2), "0x0p+0");
    EXPECT_EQ(engine.Operateur, "");
    EXPECT_EQ(engine.ResultatAffiche, 0);
}

// The separator is read at each conversion: a change applies from the next
// key, and the text already shown is not rewritten.
TEST(EngineKeys, SeparatorChangeAppliesFromTheNextKey) {
    calc::Session session(',');
    ASSERT_EQ(keys::Press(session, "[0][,][5]").back().outcome.kind, "");
    EXPECT_EQ(session.Engine().Nombre2, 0.5);
    session.SetSeparator('.');
    const calc::StepRecord o = keys::Press(session, "[+]").back();
    EXPECT_EQ(o.outcome.kind, "EConvertError");
    EXPECT_EQ(o.outcome.message, support::ConversionMessage("0,5"));
    EXPECT_EQ(o.after.display, "0,5");
    EXPECT_EQ(o.after.operateur, "");
    EXPECT_EQ(keys::Press(session, "[CE]{1.5}[x][4][=]").back().after.display, "6");
}

// Each "=" works from the operand rounded to a double, while the display
// shows the extended result: 0.1 + 0.2 shows "0,3", and repeating it works
// from the double nearest that extended sum.
TEST(EngineKeys, RepeatedEqualsWorksFromTheRoundedDouble) {
    calc::Session session;
    const auto outcomes = keys::Press(session, "[0][,][1][+][0][,][2][=][=][=]");
    EXPECT_EQ(outcomes[7].after.display, "0,3");
    EXPECT_EQ(outcomes[7].after.nombre1, *model::ToDouble(model::Operation(0.1, '+', 0.2)));
    EXPECT_EQ(outcomes[8].after.display, "0,5");
    EXPECT_EQ(outcomes[9].after.display, "0,7");
    EXPECT_EQ(outcomes[9].after.nombre1, *model::ToDouble(model::Operation(outcomes[8].after.nombre1, '+', 0.2)));
}

}  // namespace
