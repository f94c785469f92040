// The calculator's state and the effect of every key on it and on the display.
// The window calls in; the engine never calls the window. It reaches the
// display text only through DisplayText, and reads the decimal separator
// through a reference at each conversion, so a change applies from the next key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display_text.h"
#include "extended.h"

namespace calc {

// The eighteen keys, named after their buttons. The fuzz target's encoding
// numbers them in this order.
enum class Key : std::uint8_t {
    Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine,
    Virgule, Plus, Moins, Mult, Div, Resultat, Efface, CE,
};

// "0".."9", ",", "+", "-", "x", "/", "=", "Clear", "CE".
std::string_view Caption(Key key);
// The key with that caption, exactly, if there is one.
std::optional<Key> KeyFromCaption(std::string_view caption);

class Calculatrice {
public:
    // The display is given at once, or later through Connect (the window's
    // engine exists before its edit field); no key may come before it.
    Calculatrice(DisplayText& display, const char& separateurDecimal) : separator_(separateurDecimal) {
        Attach(display, {});
    }
    explicit Calculatrice(const char& separateurDecimal) : separator_(separateurDecimal) {}
    // The display's change handler refers to this object.
    Calculatrice(const Calculatrice&) = delete;
    Calculatrice& operator=(const Calculatrice&) = delete;

    // The tie between the engine and a display given through Connect, held
    // by whoever owns the display: when it goes, the engine lets the display
    // go and the display loses its handler, so neither keeps a dangling
    // reference to the other.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept;
        Connection& operator=(Connection&& other) noexcept;
        ~Connection();

    private:
        friend class Calculatrice;
        Connection(Calculatrice& engine, DisplayText& display) : engine_(&engine), display_(&display) {}
        void Release() noexcept;
        Calculatrice* engine_ = nullptr;
        DisplayText* display_ = nullptr;
    };

    // Takes `display` as the engine's display and sets its change handler,
    // in one step: the display check, or `handler` where the holder runs its
    // events its own way (the window's handler runs the check under the
    // event guard). Nothing else sets a display's handler, so the display
    // cannot be bound without one, nor have it replaced afterwards.
    [[nodiscard]] Connection Connect(DisplayText& display, std::function<void()> handler = {});

    // The one way a key is pressed. Errors leave it at the failing step.
    void Press(Key key);

    // The display check, run on every change of the text.
    void EditChiffresChange();

    double Nombre1 = 0;
    double Nombre2 = 0;
    std::string Operateur;
    std::uint8_t ResultatAffiche = 0;

private:
    // "0" to "9" and ",": k is the key's caption.
    void DigitKey(char k);
    // "+", "-", "x", "/".
    void OperatorKey(std::string_view o);
    void ResultatKey();  // "="
    void EffaceKey();    // "Clear"
    void CEKey();        // "CE"

    // Rounds to the nearest double; throws EOverflow, leaving the operand as
    // it was, when that double would be beyond the largest finite one.
    static void Store(double& operand, Extended value);
    Extended Convert() const;
    void DisplayThenStore(Extended result);

    void Attach(DisplayText& display, std::function<void()> handler);
    void Detach();

    DisplayText* display_ = nullptr;
    const char& separator_;
};

}  // namespace calc
