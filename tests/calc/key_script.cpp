#include "key_script.h"

#include <stdexcept>

#include "exceptions.h"

namespace keys {

Session::Session(char sep) : separateur(sep), engine_(display_, separateur) {
    display_.SetChangeHandler([this] {
        ++changes_;
        engine_.EditChiffresChange();
    });
}

std::vector<Outcome> Session::Press(std::string_view script) {
    std::vector<Outcome> outcomes;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ') {
            ++i;
            continue;
        }
        const char close = script[i] == '[' ? ']' : script[i] == '{' ? '}' : '\0';
        const std::size_t end = close ? script.find(close, i) : std::string_view::npos;
        if (end == std::string_view::npos) throw std::invalid_argument("bad key script: " + std::string(script));
        const std::string token(script.substr(i, end + 1 - i));
        const std::string inside = token.substr(1, token.size() - 2);
        i = end + 1;

        Outcome o;
        o.key = token;
        changes_ = 0;
        try {
            if (close == '}') {
                display_.Write(inside);
            } else if (inside.size() == 1 && ((inside[0] >= '0' && inside[0] <= '9') || inside[0] == ',')) {
                engine_.ToucheChiffre(inside[0]);
            } else if (inside == "+" || inside == "-" || inside == "x" || inside == "/") {
                engine_.ToucheOperateur(inside);
            } else if (inside == "=") {
                engine_.ToucheResultat();
            } else if (inside == "Clear") {
                engine_.ToucheEfface();
            } else if (inside == "CE") {
                engine_.ToucheCE();
            } else {
                throw std::invalid_argument("unknown key " + token);
            }
        } catch (const calc::Exception& e) {
            o.error = e.Kind();
            o.message = e.Message();
        }
        o.display = display_.Read();
        o.nombre1 = engine_.Nombre1;
        o.nombre2 = engine_.Nombre2;
        o.operateur = engine_.Operateur;
        o.resultat = engine_.ResultatAffiche;
        o.changes = changes_;
        outcomes.push_back(std::move(o));
    }
    return outcomes;
}

std::string EarlierErrors(const std::vector<Outcome>& outcomes) {
    std::string kinds;
    for (std::size_t k = 0; k + 1 < outcomes.size(); ++k) {
        if (outcomes[k].error.empty()) continue;
        if (!kinds.empty()) kinds += ' ';
        kinds += outcomes[k].error;
    }
    return kinds;
}

}  // namespace keys
