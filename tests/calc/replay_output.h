// Running calc-replay from a test and reading its one-line JSON records.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef CALC_REPLAY
#error "CALC_REPLAY must name the calc-replay executable"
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

// Runs calc-replay with the arguments and standard input; its output lines.
inline std::vector<std::string> Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    char path[] = "/tmp/calc-replay-input-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    FILE* file = fdopen(fd, "w");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
    std::string command = ShellQuote(CALC_REPLAY);
    for (const std::string& argument : arguments) command += " " + ShellQuote(argument);
    command += std::string(" < ") + path;
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1 << 12];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            line += buffer;
            if (line.back() != '\n') continue;
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
        EXPECT_EQ(pclose(pipe), 0);
    }
    std::remove(path);
    return lines;
}

// Key scripts from standard input: one vector of record lines per script.
inline std::vector<std::vector<std::string>> Scripts(char separateur, const std::string& scripts) {
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : Run({"--separator", std::string(1, separateur)}, scripts)) {
        if (line.empty()) out.emplace_back();
        else out.back().push_back(line);
    }
    out.pop_back();  // nothing follows the last script's empty line
    return out;
}

}  // namespace replay_json
