#include "replay_script.h"

#include "calculatrice.h"
#include "display_text.h"
#include "exceptions.h"
#include "fpu.h"
#include "json_out.h"
#include "windows1252.h"

namespace replay {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<Key> BracketKey(std::string_view inside) {
    Key key{KeyKind::Digit, {}, 0, {}};
    if (inside.size() == 1) {
        const char c = inside[0];
        if ((c >= '0' && c <= '9') || c == ',') {
            key.caption = c;
            return key;
        }
        if (c == '+' || c == '-' || c == 'x' || c == '/') {
            key.kind = KeyKind::Operator;
            key.caption = c;
            return key;
        }
        if (c == '=') {
            key.kind = KeyKind::Equals;
            return key;
        }
    }
    if (inside == "Clear") {
        key.kind = KeyKind::Clear;
        return key;
    }
    if (inside == "CE") {
        key.kind = KeyKind::ClearEntry;
        return key;
    }
    return std::nullopt;
}

}  // namespace

ParseResult ParseScript(std::string_view script) {
    ParseResult result;
    std::size_t i = 0;
    while (i < script.size()) {
        if (IsBlank(script[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (script[i] == '[') {
            const std::size_t close = script.find(']', i + 1);
            if (close == std::string_view::npos) {
                result.error = "unterminated key at offset " + std::to_string(start) + ": " +
                               std::string(script.substr(start));
                return result;
            }
            auto key = BracketKey(script.substr(i + 1, close - i - 1));
            if (!key) {
                result.error = "unknown key " + std::string(script.substr(start, close + 1 - start)) +
                               " at offset " + std::to_string(start);
                return result;
            }
            key->written = std::string(script.substr(start, close + 1 - start));
            result.keys.push_back(std::move(*key));
            i = close + 1;
        } else if (script[i] == '{') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < script.size()) {
                const char c = script[i];
                if (c == '\\' && i + 1 < script.size() && (script[i + 1] == '}' || script[i + 1] == '\\')) {
                    text += script[i + 1];
                    i += 2;
                } else if (c == '}') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    text += c;
                    ++i;
                }
            }
            if (!closed) {
                result.error = "unterminated typed text at offset " + std::to_string(start);
                return result;
            }
            result.keys.push_back(Key{KeyKind::Typed, std::string(script.substr(start, i - start)), 0,
                                      calc::Utf8VersWindows1252(text)});
        } else {
            std::size_t end = i;
            while (end < script.size() && !IsBlank(script[end])) ++end;
            result.error = "unknown token " + std::string(script.substr(start, end - start)) + " at offset " +
                           std::to_string(start);
            return result;
        }
    }
    return result;
}

void RunScript(const std::vector<Key>& keys, const char& separateur, std::ostream& out) {
    calc::MemoryDisplay display;
    calc::Calculatrice engine(display, separateur);
    long changes = 0;
    display.SetChangeHandler([&] {
        ++changes;
        engine.EditChiffresChange();
    });

    for (const Key& key : keys) {
        changes = 0;
        std::string error = "null";
        try {
            switch (key.kind) {
                case KeyKind::Digit: engine.ToucheChiffre(key.caption); break;
                case KeyKind::Operator: engine.ToucheOperateur(std::string(1, key.caption)); break;
                case KeyKind::Equals: engine.ToucheResultat(); break;
                case KeyKind::Clear: engine.ToucheEfface(); break;
                case KeyKind::ClearEntry: engine.ToucheCE(); break;
                case KeyKind::Typed: display.Write(key.typed); break;
            }
        } catch (const calc::Exception& e) {
            // As the window's guard does: a floating-point fault puts the
            // defaults back before anything else.
            if (dynamic_cast<const calc::EMathError*>(&e) != nullptr) calc::RetablirEnvironnementFlottant();
            error = std::string("{\"kind\": \"") + e.Kind() + "\", \"message\": " + JsonString1252(e.Message()) + "}";
        }
        out << "{\"key\": " << JsonString(key.written) << ", \"display\": " << JsonString1252(display.Read())
            << ", \"nombre1\": \"" << HexDouble(engine.Nombre1) << "\", \"nombre2\": \"" << HexDouble(engine.Nombre2)
            << "\", \"operateur\": " << JsonString1252(engine.Operateur)
            << ", \"resultat\": " << static_cast<int>(engine.ResultatAffiche) << ", \"changes\": " << changes
            << ", \"error\": " << error << "}\n";
    }
    out << "\n";
}

}  // namespace replay
