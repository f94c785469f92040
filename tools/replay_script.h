// Key scripts: "[7] [+] {1E300} [=]" parsed into keys and run on a fresh
// engine, one JSON record per key.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

enum class KeyKind { Digit, Operator, Equals, Clear, ClearEntry, Typed };

struct Key {
    KeyKind kind;
    std::string written;  // the token exactly as written
    char caption = 0;     // Digit: '0'..'9' or ','; Operator: '+', '-', 'x', '/'
    std::string typed;    // Typed: the new display text, Windows-1252
};

struct ParseResult {
    std::vector<Key> keys;
    std::optional<std::string> error;  // what is wrong, for standard error
};

ParseResult ParseScript(std::string_view script);

// Runs the keys from the start state and writes one record per key, then one
// empty line.
void RunScript(const std::vector<Key>& keys, const char& separateur, std::ostream& out);

}  // namespace replay
