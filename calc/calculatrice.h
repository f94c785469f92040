// The calculator's state and the effect of every key on it and on the display.
// The window calls in; the engine never calls the window. It reaches the
// display text only through DisplayText, and converts with the decimal
// separator it was last given, so a new one applies from the next key.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display_text.h"
#include "extended.h"

namespace calc {

// The eighteen keys, named after their buttons. Nothing depends on their
// order: the fuzz target's encoding numbers them by a table of its own.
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
    // The engine keeps its own copy of the separator, so that it depends on
    // no other object's lifetime or order of construction; whoever reads the
    // regional settings gives it a new one (SetDecimalSeparator).
    explicit Calculatrice(char separateurDecimal) : separator_(separateurDecimal) {}
    // The display's change handler refers to this object.
    Calculatrice(const Calculatrice&) = delete;
    Calculatrice& operator=(const Calculatrice&) = delete;

    // The tie between the engine and its display, held by whoever owns the
    // display: when it goes, the engine lets the display go and the display
    // loses its handler, so neither keeps a dangling reference to the other.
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

    // Where a holder that runs its events its own way (the window: its error
    // display) wants a failure of the display check to go, instead of out of
    // the write that changed the text. The engine runs the check itself; the
    // sink is given only what escaped it, so no holder can leave it out.
    using ErrorSink = std::function<void(std::exception_ptr error)>;

    // Takes `display` as the engine's display and makes the display check
    // its change handler, in one step; a failure of the check goes to
    // `onError` if there is one, or on up through the write otherwise.
    // Nothing else sets a display's handler, so the display cannot be bound
    // without the check, nor have it replaced afterwards. The engine exists
    // before its display (the window's before its edit field); no key may
    // come before this.
    [[nodiscard]] Connection Connect(DisplayText& display, ErrorSink onError = {});

    // The one way a key is pressed. Errors leave it at the failing step.
    void Press(Key key);

    // The display check, which the engine runs on every change of the text.
    void EditChiffresChange();

    // Used from the next conversion on (the window gives it before each key).
    void SetDecimalSeparator(char separator) { separator_ = separator; }
    char DecimalSeparator() const { return separator_; }

    double Nombre1 = 0;
    double Nombre2 = 0;
    std::string Operateur;
    std::uint8_t ResultatAffiche = 0;

private:
    // "0" to "9" and ",": k is the key's caption.
    void DigitKey(char k);
    // "+", "-", "x", "/".
    void OperatorKey(std::string_view o);
    void EqualsKey();    // "="
    void ClearKey();     // "Clear"
    void CEKey();        // "CE"

    // Rounds to the nearest double; throws EOverflow, leaving the operand as
    // it was, when that double would be beyond the largest finite one.
    static void Store(double& operand, Extended value);
    Extended Convert() const;
    void DisplayThenStore(Extended result);

    // The display's change handler: the check, its failure to the sink.
    void OnDisplayChange();
    void Detach();

    DisplayText* display_ = nullptr;
    ErrorSink onError_;
    char separator_;
};

}  // namespace calc
