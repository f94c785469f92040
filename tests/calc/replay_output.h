// Running calc-replay from a test and reading its one-line JSON records.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef CALC_REPLAY
#error "CALC_REPLAY must name the calc-replay executable"
#endif
// In a cross build, the emulator that runs calc-replay (as it runs the tests).
#ifndef CALC_REPLAY_LAUNCHER
#define CALC_REPLAY_LAUNCHER ""
#endif

namespace replay_json {

// The raw value of a field of a one-line record: a string (simple escapes
// undone; \uXXXX left as written), or the bare token for numbers and null.
inline std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "<missing>";
    std::size_t i = at + key.size();
    if (line[i] != '"') return line.substr(i, line.find_first_of(",}", i) - i);
    std::string value;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') ++i;
        value += line[i];
    }
    return value;
}

inline std::string ErrorKind(const std::string& line) {
    const std::size_t at = line.find("\"error\": ");
    if (at == std::string::npos || line.compare(at + 9, 4, "null") == 0) return "";
    return Field(line.substr(at), "kind");
}

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct ReplayRun {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// Runs calc-replay with the given arguments (already quoted), environment
// assignments and standard input; collects its output, errors and exit code.
inline ReplayRun Replay(const std::string& arguments, const std::string& input = "",
                        const std::string& environment = "") {
    char errPath[] = "/tmp/calc-replay-test-XXXXXX";
    const int fd = mkstemp(errPath);
    if (fd >= 0) close(fd);
    const std::string command = "printf '%s' " + ShellQuote(input) + " | " + environment + " " +
                                CALC_REPLAY_LAUNCHER " " + ShellQuote(CALC_REPLAY) + " " + arguments + " 2>" + errPath;
    ReplayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errPath);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    std::remove(errPath);
    return run;
}

// Runs calc-replay with the arguments and standard input; its output lines.
inline std::vector<std::string> Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::string quoted;
    for (const std::string& argument : arguments) quoted += " " + ShellQuote(argument);
    const ReplayRun run = Replay(quoted, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    return lines;
}

// Key scripts from standard input: one vector of record lines per script.
inline std::vector<std::vector<std::string>> Scripts(char decimalSeparator, const std::string& scripts) {
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : Run({"--separator", std::string(1, decimalSeparator)}, scripts)) {
        if (line.empty()) out.emplace_back();
        else out.back().push_back(line);
    }
    out.pop_back();  // nothing follows the last script's empty line
    return out;
}

}  // namespace replay_json
