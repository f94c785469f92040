// calc-replay: the calculator without its window, for scripts and regression.
//
//   calc-replay [--separator C] [SCRIPT...]          key scripts
//   calc-replay --number [--separator C] [TEXT...]   text to number
//   calc-replay --text [--separator C] [HEX...]      number to text
//
// With no operands each mode reads standard input, one operand per line.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "binary_streams.h"
#include "exceptions.h"
#include "extended_hex.h"
#include "json_out.h"
#include "read_separator.h"
#include "number_to_text.h"
#include "replay_script.h"
#include "session.h"
#include "text_to_number.h"
#include "windows1252.h"

namespace {

// Selects which function main applies to the operands. Scripts holds unless --number or --text is
// given, and when both appear the later one wins.
enum class Mode { Scripts, Number, Text };

constexpr char kUsage[] =
    "usage: calc-replay [--separator C] [SCRIPT...]\n"
    "       calc-replay --number [--separator C] [TEXT...]\n"
    "       calc-replay --text [--separator C] [HEX...]\n"
    "Operands come from the arguments, or when there are none from standard\n"
    "input, one per line. Script tokens: [0]..[9] [,] [+] [-] [x] [/] [=]\n"
    "[Clear] [CE] and {TEXT} (the display replaced by TEXT; \\} and \\\\ escape).\n";

// Reached only while the arguments are parsed, before an operand has been handled, so standard
// output is still empty when the process ends with status 2.
[[noreturn]] void UsageError(const std::string& message) {
    std::cerr << "calc-replay: " << message << "\n" << kUsage;
    std::exit(2);
}

// Calls f on each operand, from the arguments or from standard input lines.
template <class F>
int ForEachOperand(const std::vector<std::string>& operands, F f) {
    // The results are ORed together, so one failure marks the whole run without stopping it:
    // operands giving 0, 2, 0 end in 2.
    int status = 0;
    if (!operands.empty()) {
        for (const std::string& operand : operands) status |= f(operand);
        return status;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        // getline removes only the line feed, and binary input leaves the carriage return of a
        // CRLF ending in place. One is dropped here; an empty line still reaches f as an empty
        // operand.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        status |= f(line);
    }
    return status;
}

// Text that does not convert is a result like any other: the calc::Exception becomes a JSON error
// object on standard output and the status stays 0.
int Number(const std::string& utf8, char decimalSeparator) {
    const std::string text = calc::Utf8ToWindows1252(utf8);
    try {
        const calc::Extended value = calc::TexteVersNombre(text, decimalSeparator);
        std::cout << "{\"value\": \"" << replay::HexExtended(value) << "\"}\n";
    } catch (const calc::Exception& e) {
        std::cout << "{\"error\": {\"kind\": \"" << e.Kind() << "\", \"message\": " << replay::JsonString1252(e.Message())
                  << "}}\n";
    }
    return 0;
}

// Unlike Number, a bad operand is reported on standard error and yields 2, with no line on
// standard output; ForEachOperand then goes on to the next one.
int Text(const std::string& hex, char decimalSeparator) {
    const std::optional<calc::Extended> value = calc::ReadHex(hex);
    if (!value) {
        std::cerr << "calc-replay: not a hexadecimal floating-point value: " << hex << "\n";
        return 2;
    }
    std::cout << "{\"text\": " << replay::JsonString1252(calc::NombreVersTexte(*value, decimalSeparator)) << "}\n";
    return 0;
}

int Script(const std::string& script, const char& decimalSeparator) {
    const calc::ParsedScript parsed = calc::ParseKeyScript(script);
    // The whole script is parsed before any step runs, so a malformed one produces no partial
    // output. It also ends the process, leaving later scripts unrun; the flush puts earlier
    // results ahead of the message.
    if (parsed.error) {
        std::cout.flush();
        std::cerr << "calc-replay: " << *parsed.error << "\n";
        std::exit(2);
    }
    replay::RunScript(parsed.steps, decimalSeparator, std::cout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both stream settings must come before the first input or output: a sync_with_stdio call made
    // later has an implementation-defined effect.
    UseBinaryStandardStreams();
    std::ios::sync_with_stdio(false);
    Mode mode = Mode::Scripts;
    char decimalSeparator = calc::ReadDecimalSeparator();
    std::vector<std::string> operands;

    // Turns false at "--" or at the first operand, and everything after that is an operand, even
    // "--text". A word that matches no option counts as an operand too, so "--number -5" converts
    // "-5".
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            std::cout << kUsage;
            return 0;
        } else if (options && arg == "--number") {
            mode = Mode::Number;
        } else if (options && arg == "--text") {
            mode = Mode::Text;
        } else if (options && (arg == "--separator" || arg.rfind("--separator=", 0) == 0)) {
            std::string value;
            if (arg == "--separator") {
                if (i + 1 >= argc) UsageError("--separator needs a character");
                value = argv[++i];
            } else {
                value = arg.substr(std::strlen("--separator="));
            }
            // Converting before counting makes the length a count of characters: a no-break space
            // is two bytes in UTF-8 but one in Windows-1252. An empty value, as in "--separator=",
            // is refused here.
            const std::string c = calc::Utf8ToWindows1252(value);
            if (c.size() != 1) UsageError("--separator takes exactly one character, not '" + value + "'");
            decimalSeparator = c[0];
        } else {
            options = false;
            operands.push_back(arg);
        }
    }

    // Operands are handled only once all arguments are read, so --separator takes effect whether
    // it stands before or after the mode option.
    int status = 0;
    switch (mode) {
        case Mode::Number:
            status = ForEachOperand(operands, [&](const std::string& s) { return Number(s, decimalSeparator); });
            break;
        case Mode::Text:
            status = ForEachOperand(operands, [&](const std::string& s) { return Text(s, decimalSeparator); });
            break;
        case Mode::Scripts:
            status = ForEachOperand(operands, [&](const std::string& s) { return Script(s, decimalSeparator); });
            break;
    }
    std::cout.flush();
    return status;
}
