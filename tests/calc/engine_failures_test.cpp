// Where each key fails and what it leaves behind. Every row sets up a state
// with some keys, presses one more, and checks the error, the display checks
// run during that key, and that only the listed parts of the state changed.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "key_script.h"
#include "mpfr_model.h"
#include "test_support.h"

namespace {

struct FailureRow {
    std::string setup;            // keys pressed first (their errors are listed)
    std::string setupErrors;      // kinds raised during the setup
    std::string key;              // the failing key
    std::string error;            // its kind
    std::string converted;        // EConvertError: the text its message quotes
    std::string changed;          // parts of the state the key changed
    std::string display;          // display afterwards
    int changes;                  // display checks run during the key
    char decimalSeparator = ',';
};

bool Mentions(const std::string& list, const char* part) { return list.find(part) != std::string::npos; }

std::string Nines(int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += "[9]";
    return keys;
}

const FailureRow kFailureRows[] = {
    // Digit or comma, entering: the character is appended, then the
    // conversion fails; Nombre2 keeps its value.
    {"{Math. error}", "", "[5]", "EConvertError", "Math. error5", "display", "Math. error5", 1},
    {"[1][,][2]", "", "[,]", "EConvertError", "1,2,", "display", "1,2,", 1},
    {"[1]", "", "[,]", "EConvertError", "1,", "display", "1,", 1, '.'},
    {"[7]{1E40}", "", "[0]", "EOverflow", "", "display", "1E400", 1},
    // About 309 nines overflow the double without any typed text.
    {Nines(308), "", "[9]", "EOverflow", "", "display", std::string(309, '9'), 1},

    // Digit or comma, result shown: the shown text is converted first, so
    // the display stays and the mode stays 1.
    {"[=]", "", "[5]", "EConvertError", "", "", "", 0},
    {"[5][/][0][=]", "", "[3]", "EConvertError", "Math. error", "", "Math. error", 0},
    {"[1][+][1][=]{A..Z}", "", "[3]", "EConvertError", "Text error", "", "Text error", 0},
    {"[1][+][1][=]{12a}", "", "[,]", "EConvertError", "12a", "", "12a", 0},
    // After an overflowing "=", the shown result converts and overflows at the store.
    {"{1E300}[x]{1E30}[0][=]", "EOverflow", "[5]", "EOverflow", "", "", "1E600", 0},

    // Operator: nothing changes.
    {"", "", "[+]", "EConvertError", "", "", "", 0},
    {"[5][+]", "", "[x]", "EConvertError", "", "", "", 0},
    {"[5][+][Clear]", "", "[-]", "EConvertError", "", "", "", 0},
    {"[5][+][3][CE]", "", "[/]", "EConvertError", "", "", "", 0},
    {"[5][+][3][=]{ 1,5 x}", "", "[-]", "EConvertError", " 1,5 x", "", " 1,5 x", 0},
    {"[5][+]{1E309}", "", "[x]", "EOverflow", "", "", "1E309", 0},

    // "=" with "/" and a zero divisor behind a display that is not "0": the
    // mode is set, then the division fails before the display changes.
    {"[8][/][0][0]", "", "[=]", "EZeroDivide", "", "resultat", "00", 0},
    {"[0][/][0][0]", "", "[=]", "EInvalidOp", "", "resultat", "00", 0},
    {"[5][/]{-0}[0]", "", "[=]", "EZeroDivide", "", "resultat", "-00", 0},
    {"[5][/][0][=]", "", "[=]", "EZeroDivide", "", "", "Math. error", 0},

    // "=" whose result is beyond the double range: the display already shows
    // it, Nombre1 keeps its value.
    {"{1E300}[x]{1E30}[0]", "", "[=]", "EOverflow", "", "display resultat", "1E600", 1},
    {"{1,7976931348623157E308}[+]{1,7976931348623157E30}[8]", "", "[=]", "EOverflow", "",
     "display resultat", "3,59538626972463E308", 1},
    {"{-1E308}[-]{1E30}[8]", "", "[=]", "EOverflow", "", "display resultat", "-2E308", 1},
    {"{1E300}[/]{1E-1}[0]", "", "[=]", "EOverflow", "", "display resultat", "1E310", 1},
};

TEST(EngineFailures, ErrorStepAndStateLeftBehind) {
    for (const FailureRow& row : kFailureRows) {
        SCOPED_TRACE(row.setup.substr(0, 60) + " then " + row.key);
        calc::Session session(row.decimalSeparator);
        std::vector<calc::StepRecord> setup = keys::Press(session, row.setup);
        std::string setupErrors;
        for (const calc::StepRecord& o : setup)
            if (!o.outcome.kind.empty()) setupErrors += (setupErrors.empty() ? "" : " ") + o.outcome.kind;
        ASSERT_EQ(setupErrors, row.setupErrors);
        const calc::Calculatrice& e = session.Engine();
        const std::string displayBefore = session.Display();
        const double nombre1 = e.Nombre1, nombre2 = e.Nombre2;
        const std::string operateur = e.Operateur;
        const int resultat = e.ResultatAffiche;

        const calc::StepRecord o = keys::Press(session, row.key).back();
        EXPECT_EQ(o.outcome.kind, row.error);
        if (row.error == "EConvertError") {
            EXPECT_EQ(o.outcome.message, support::ConversionMessage(row.converted));
        }
        EXPECT_EQ(o.after.display, row.display);
        EXPECT_EQ(o.outcome.changes, row.changes);
        if (!Mentions(row.changed, "display")) {
            EXPECT_EQ(o.after.display, displayBefore);
        }
        EXPECT_EQ(o.after.resultat, Mentions(row.changed, "resultat") ? 1 - resultat : resultat);
        // No failure ever stores: both operands and the operator stay.
        EXPECT_EQ(support::Hex(o.after.nombre1), support::Hex(nombre1));
        EXPECT_EQ(support::Hex(o.after.nombre2), support::Hex(nombre2));
        EXPECT_EQ(o.after.operateur, operateur);
    }
}

// The store rounds to the nearest double first: a result that rounds down to
// the largest double is stored, the halfway value (which rounds to even, up
// to 2^1024) overflows.
TEST(EngineFailures, StoreOverflowsExactlyWhenTheRoundedDoubleWouldBeInfinite) {
    struct Case {
        double nombre2;
        const char* error;
        double nombre1After;
    };
    const Case cases[] = {
        {std::ldexp(1.0, 969), "", DBL_MAX},              // a quarter ulp above: rounds down
        {std::ldexp(1.0, 970), "EOverflow", DBL_MAX},     // exactly halfway: ties to 2^1024
        {-std::ldexp(1.0, 970), "", std::nextafter(DBL_MAX, 0.0)},  // halfway below: to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(support::Hex(c.nombre2));
        calc::Session session;
        calc::Calculatrice& e = session.Engine();
        e.Nombre1 = DBL_MAX;
        e.Nombre2 = c.nombre2;
        e.Operateur = "+";
        const calc::StepRecord o = keys::Press(session, "[=]").back();
        EXPECT_EQ(o.outcome.kind, c.error);
        EXPECT_EQ(o.after.display, "1,79769313486232E308");
        EXPECT_EQ(support::Hex(o.after.nombre1), support::Hex(c.nombre1After));
    }
}

// Too small for a double is no error: the store gives a subnormal or zero
// while the display shows the extended value.
TEST(EngineFailures, UnderflowIsSilent) {
    struct Case {
        double nombre1, nombre2;
        const char* display;
        double stored;
    };
    const Case cases[] = {
        {1e-300, 1e-300, "1E-600", 0.0},
        {-1e-300, 1e-300, "-1E-600", -0.0},
        {1e-300, 1e-10, "1E-310", *model::ToDouble(model::Operation(1e-300, 'x', 1e-10))},
        {0x1p-1074, 0.5, "2,47032822920623E-324", 0.0},  // halfway to zero: ties to even
        {0x1p-1074, 0.75, "3,70549234380935E-324", 0x1p-1074},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        calc::Session session;
        calc::Calculatrice& e = session.Engine();
        e.Nombre1 = c.nombre1;
        e.Nombre2 = c.nombre2;
        e.Operateur = "x";
        const calc::StepRecord o = keys::Press(session, "[=]").back();
        EXPECT_EQ(o.outcome.kind, "");
        EXPECT_EQ(o.after.display, c.display);
        EXPECT_EQ(support::Hex(o.after.nombre1), support::Hex(c.stored));
    }
}

// "Clear" and "CE" cannot fail, whatever the display holds.
TEST(EngineFailures, ClearAndClearEntryNeverFail) {
    for (const char* setup : {"{Math. error}", "[5][/][0][=]", "{1E5000}", "[=]", "{A..Z}"}) {
        SCOPED_TRACE(setup);
        calc::Session session;
        keys::Press(session, setup);
        for (const char* key : {"[CE]", "[Clear]"}) {
            const calc::StepRecord o = keys::Press(session, key).back();
            EXPECT_EQ(o.outcome.kind, "");
            EXPECT_EQ(o.after.display, "");
            EXPECT_EQ(o.after.resultat, 0);
        }
        EXPECT_EQ(session.Engine().Nombre1, 0.0);
    }
}

}  // namespace
