// calc-replay's protocol, byte for byte: it is the interface other checks of
// the engine are written against.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "replay_output.h"

namespace {

using replay_json::Replay;
using replay_json::ReplayRun;

// Runs calc-replay as a separate process and compares what it prints, byte for byte, with text
// built here. Record writes the JSON line expected after one key; the key-script rows of kRows
// join such lines, and the empty line that closes a script, into the whole expected output. The
// first test passes every row through Replay and wants exit code 0 with nothing on standard error.
// The second gives malformed scripts and wants exit code 2, a message and no record from the bad
// script.
std::string Record(const char* key, const char* display, const char* n1, const char* n2, const char* op, int resultat,
                   int changes, const char* error = "null") {
    std::ostringstream line;
    // The strings go in as given, with no escaping, so the caller passes key and display already
    // escaped for JSON. error gets no quotes around it: it must be null or a complete object.
    line << "{\"key\": \"" << key << "\", \"display\": \"" << display << "\", \"nombre1\": \"" << n1
         << "\", \"nombre2\": \"" << n2 << "\", \"operateur\": \"" << op << "\", \"resultat\": " << resultat
         << ", \"changes\": " << changes << ", \"error\": " << error << "}\n";
    return line.str();
}

struct ProtocolRow {
    const char* what;
    // Pasted into the shell command unquoted, so the row writes its own single quotes around each
    // script or text.
    std::string arguments;
    // Quoted by Replay and piped in without an added newline; a row that needs a final one writes
    // it.
    std::string input;
    // Shell assignments placed before the command. When empty, the test's own environment applies,
    // so such rows pass --separator if their output depends on it.
    std::string environment;
    std::string expected;
};

// This and kEmptyText must stay above kRows, which reads them while it is initialised: objects of
// one file are initialised in the order written.
const std::string kZeroDivide =
    R"({"kind": "EZeroDivide", "message": "Division par zéro en virgule flottante"})";
const std::string kEmptyText =
    R"({"kind": "EConvertError", "message": "'' n'est pas une valeur en virgule flottante correcte"})";

// In the first row 0x1.cp+2 is 1.75 x 4 = 7 and 0x1.4p+2 is 5; after [=] nombre1 holds the sum,
// 0x1.8p+3 = 12, and nombre2 still holds 5. A key that fails, such as [=] after 5 / 00, leaves the
// display as it was and counts 0 changes. The --number values are in the extended form, whose
// leading digit need not be 1: 0xcp-3 is 12 / 8 = 1.5.
const ProtocolRow kRows[] = {
    {"a calculation", "--separator , '[7][+][5][=]'", "", "",
     Record("[7]", "7", "0x0p+0", "0x1.cp+2", "", 0, 1) + Record("[+]", "", "0x1.cp+2", "0x1.cp+2", "+", 0, 1) +
         Record("[5]", "5", "0x1.cp+2", "0x1.4p+2", "+", 0, 1) +
         Record("[=]", "12", "0x1.8p+3", "0x1.4p+2", "+", 1, 1) + "\n"},
    {"each script from the start state, blanks between tokens", "--separator , '[1] [,]\t[5]' '[=]'", "", "",
     Record("[1]", "1", "0x0p+0", "0x1p+0", "", 0, 1) + Record("[,]", "1,", "0x0p+0", "0x1p+0", "", 0, 1) +
         Record("[5]", "1,5", "0x0p+0", "0x1.8p+0", "", 0, 1) + "\n" + Record("[=]", "", "0x0p+0", "0x0p+0", "", 1, 0) +
         "\n"},
    {"typed text with escapes", R"('{a"\}b\\}')", "", "",
     Record(R"({a\"\\}b\\\\})", R"(a\"}b\\)", "0x0p+0", "0x0p+0", "", 0, 1) + "\n"},
    {"control characters and Windows-1252", "'{a\tb}' '{€1}' '{中}'", "", "",
     Record("{a\\u0009b}", "a\\u0009b", "0x0p+0", "0x0p+0", "", 0, 1) + "\n" +
         Record("{€1}", "€1", "0x0p+0", "0x0p+0", "", 0, 1) + "\n" + Record("{中}", "?", "0x0p+0", "0x0p+0", "", 0, 1) +
         "\n"},
    {"negative zero", "--separator , '{-0}[+]'", "", "",
     Record("{-0}", "-0", "0x0p+0", "0x0p+0", "", 0, 1) + Record("[+]", "", "-0x0p+0", "0x0p+0", "+", 0, 1) + "\n"},
    {"the display check's own change counts", "'{A..Z}'", "", "",
     Record("{A..Z}", "Text error", "0x0p+0", "0x0p+0", "", 0, 2) + "\n"},
    {"error objects", "--separator , '[0][/][0][0][=]' '[+]'", "", "",
     Record("[0]", "0", "0x0p+0", "0x0p+0", "", 0, 1) + Record("[/]", "", "0x0p+0", "0x0p+0", "/", 0, 1) +
         Record("[0]", "0", "0x0p+0", "0x0p+0", "/", 0, 1) + Record("[0]", "00", "0x0p+0", "0x0p+0", "/", 0, 1) +
         Record("[=]", "00", "0x0p+0", "0x0p+0", "/", 1, 0,
                R"({"kind": "EInvalidOp", "message": "Opération en virgule flottante incorrecte"})") +
         "\n" + Record("[+]", "", "0x0p+0", "0x0p+0", "", 0, 0, kEmptyText.c_str()) + "\n"},
    {"a floating-point fault, then a calculation", "--separator , '[5][/][0][0][=][Clear][1][+][1][=]'", "", "",
     Record("[5]", "5", "0x0p+0", "0x1.4p+2", "", 0, 1) + Record("[/]", "", "0x1.4p+2", "0x1.4p+2", "/", 0, 1) +
         Record("[0]", "0", "0x1.4p+2", "0x0p+0", "/", 0, 1) + Record("[0]", "00", "0x1.4p+2", "0x0p+0", "/", 0, 1) +
         Record("[=]", "00", "0x1.4p+2", "0x0p+0", "/", 1, 0, kZeroDivide.c_str()) +
         Record("[Clear]", "", "0x0p+0", "0x0p+0", "/", 0, 1) + Record("[1]", "1", "0x0p+0", "0x1p+0", "/", 0, 1) +
         Record("[+]", "", "0x1p+0", "0x1p+0", "+", 0, 1) + Record("[1]", "1", "0x1p+0", "0x1p+0", "+", 0, 1) +
         Record("[=]", "2", "0x1p+1", "0x1p+0", "+", 1, 1) + "\n"},
    {"scripts from standard input", "--separator .", "[1][+]\n[2]\n", "",
     Record("[1]", "1", "0x0p+0", "0x1p+0", "", 0, 1) + Record("[+]", "", "0x1p+0", "0x1p+0", "+", 0, 1) + "\n" +
         Record("[2]", "2", "0x0p+0", "0x1p+1", "", 0, 1) + "\n"},
    {"text to number", "--number --separator , '0,1' '' '1E5000' '-0'", "", "",
     "{\"value\": \"0xc.ccccccccccccccdp-7\"}\n{\"error\": " + kEmptyText + "}\n" +
         R"({"error": {"kind": "EConvertError", "message": "'1E5000' n'est pas une valeur en virgule flottante correcte"}})"
         "\n{\"value\": \"-0x0p+0\"}\n"},
    {"text to number from standard input, line by line", "--number --separator .", "2.5\n \n", "",
     "{\"value\": \"0xap-2\"}\n"
     R"({"error": {"kind": "EConvertError", "message": "' ' n'est pas une valeur en virgule flottante correcte"}})"
     "\n"},
    {"number to text", "--text --separator , 0x1.8p+1 -0x0p+0 0x1p-16445 0xap-5", "", "",
     "{\"text\": \"3\"}\n{\"text\": \"0\"}\n{\"text\": \"3,64519953188247E-4951\"}\n{\"text\": \"0,3125\"}\n"},
    {"separator from LC_ALL", "--number 1,5 1.5", "", "LC_ALL=fr_FR.UTF-8 LC_NUMERIC=en_US.UTF-8 LANG=en_US.UTF-8",
     "{\"value\": \"0xcp-3\"}\n"
     R"({"error": {"kind": "EConvertError", "message": "'1.5' n'est pas une valeur en virgule flottante correcte"}})"
     "\n"},
    {"separator from LC_NUMERIC before LANG", "--text 0x1.4p+0", "", "LC_ALL= LC_NUMERIC=fr_FR.UTF-8 LANG=en_US.UTF-8",
     "{\"text\": \"1,25\"}\n"},
    {"separator from LANG when the others are empty", "--text 0x1.4p+0", "", "LC_ALL= LC_NUMERIC= LANG=de_CH.UTF-8",
     "{\"text\": \"1.25\"}\n"},
};

TEST(ReplayProtocol, ExactOutput) {
    for (const ProtocolRow& row : kRows) {
        SCOPED_TRACE(row.what);
        const ReplayRun run = Replay(row.arguments, row.input, row.environment);
        // Failed calculations and conversions are ordinary records, so rows with error objects end
        // with 0 too. Replay gives -1 when the process did not exit normally.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, row.expected);
        EXPECT_EQ(run.err, "");
    }
}

TEST(ReplayProtocol, UnknownTokenIsAnErrorWithExitCodeTwo) {
    // Scripts before the bad one have run; nothing of the bad one has.
    const std::pair<const char*, const char*> cases[] = {
        {"'[7]' '[q]'", "{\"key\": \"[7]\""},
        {"'[7][Enter]'", ""},
        {"'7'", ""},
        {"'[7'", ""},
        {"'{7'", ""},
    };
    for (const auto& [scripts, output] : cases) {
        SCOPED_TRACE(scripts);
        const ReplayRun run = Replay(std::string("--separator , ") + scripts);
        EXPECT_EQ(run.exitCode, 2);
        // rfind held to position 0 asks whether the text starts with this prefix; the wording
        // after it is left free.
        EXPECT_EQ(run.err.rfind("calc-replay: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out.substr(0, std::string(output).size()), output);
        // The search starts after the expected prefix, so the good script's own [7] is not
        // counted. For '[7][Enter]' it shows that a script is checked to its end before its first
        // key runs.
        EXPECT_EQ(run.out.find("[7]", std::string(output).size()), std::string::npos) << run.out;
    }
}

}  // namespace
