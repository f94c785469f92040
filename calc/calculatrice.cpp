/*
 * Turns key presses into changes of two operands, a pending operator, a result flag and the
 * display text. Connect must come before Press, since the keys work through display_. Digits
 * extend the text and convert it into Nombre2, an operator converts the text into Nombre1, and "="
 * computes from the stored operands, not from the text.
 */
#include "calculatrice.h"

#include <iterator>
#include <utility>

#include "exceptions.h"
#include "messages.h"
#include "number_to_text.h"
#include "text_to_number.h"

namespace calc {

namespace {

// A caption's position is the numeric value of its Key, so both lists must keep the same order:
// Virgule is 10 and finds ",".
constexpr std::string_view kCaptions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                          ",", "+", "-", "x", "/", "=", "Clear", "CE"};

}  // namespace

std::string_view Caption(Key key) { return kCaptions[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromCaption(std::string_view caption) {
    for (std::size_t i = 0; i < std::size(kCaptions); ++i)
        if (kCaptions[i] == caption) return static_cast<Key>(i);
    return std::nullopt;
}

Calculatrice::Connection Calculatrice::Connect(DisplayText& display, ErrorSink onError) {
    // The former display's handler captures this engine and would go on running the check, but
    // against the new display.
    Detach();
    display_ = &display;
    onError_ = std::move(onError);
    display.SetChangeHandler([this] { OnDisplayChange(); });
    return Connection(*this, display);
}

void Calculatrice::OnDisplayChange() {
    // The text is already changed when the check runs, so a failure does not undo the edit.
    if (!onError_) {
        EditChiffresChange();
        return;
    }
    try {
        EditChiffresChange();
    } catch (...) {
        onError_(std::current_exception());
    }
}

void Calculatrice::Detach() {
    if (display_ != nullptr) display_->SetChangeHandler({});
    display_ = nullptr;
    onError_ = nullptr;
}

// A tie whose engine has since been given another display has nothing left
// to let go.
void Calculatrice::Connection::Release() noexcept {
    if (engine_ != nullptr && engine_->display_ == display_) engine_->Detach();
    engine_ = nullptr;
    display_ = nullptr;
}

Calculatrice::Connection::Connection(Connection&& other) noexcept
    : engine_(std::exchange(other.engine_, nullptr)), display_(std::exchange(other.display_, nullptr)) {}

Calculatrice::Connection& Calculatrice::Connection::operator=(Connection&& other) noexcept {
    // Without this test, a move onto itself would release the tie.
    if (this != &other) {
        Release();
        engine_ = std::exchange(other.engine_, nullptr);
        display_ = std::exchange(other.display_, nullptr);
    }
    return *this;
}

Calculatrice::Connection::~Connection() { Release(); }

void Calculatrice::Press(Key key) {
    switch (key) {
        case Key::Zero:
        case Key::One:
        case Key::Two:
        case Key::Three:
        case Key::Four:
        case Key::Five:
        case Key::Six:
        case Key::Seven:
        case Key::Eight:
        case Key::Nine:
        case Key::Virgule: DigitKey(Caption(key).front()); return;
        case Key::Plus:
        case Key::Moins:
        case Key::Mult:
        case Key::Div: OperatorKey(Caption(key)); return;
        case Key::Resultat: EqualsKey(); return;
        case Key::Efface: ClearKey(); return;
        case Key::CE: CEKey(); return;
    }
}

void Calculatrice::Store(double& operand, Extended value) {
    // From halfway between the largest double and 2^1024 on, rounding to
    // nearest gives infinity: that is where storing into a double overflows.
    Faults faults = 0;
    const double rounded = ToDouble(value, &faults);
    if ((faults & kFaultOverflow) || value.IsInfinite()) throw EOverflow();
    operand = rounded;
}

Extended Calculatrice::Convert() const { return TexteVersNombre(display_->Read(), separator_); }

void Calculatrice::DigitKey(char k) {
    // The character is written before the conversion, so it stays shown if the conversion throws.
    if (ResultatAffiche == 0) display_->Write(display_->Read() + k);
    Store(Nombre2, Convert());
    if (ResultatAffiche == 1) {
        // Clearing first makes the digit an effective change even when the result shown is that
        // same digit.
        display_->Write(std::string());
        display_->Write(std::string(1, k));
        ResultatAffiche = 0;
    }
}

void Calculatrice::OperatorKey(std::string_view o) {
    // Converting first leaves operator, flag and text untouched if it throws. Nombre2 keeps the
    // number just typed, so "12", "+", "=" gives 24.
    Store(Nombre1, Convert());
    Operateur = o;
    ResultatAffiche = 0;
    display_->Write(std::string());
}

void Calculatrice::DisplayThenStore(Extended result) {
    // The result is shown even when storing it then throws EOverflow. Storing it in Nombre1 lets
    // "=" repeat: 5 + 3 gives 8, then 11.
    display_->Write(NombreVersTexte(result, separator_));
    Store(Nombre1, result);
}

void Calculatrice::EqualsKey() {
    ResultatAffiche = 1;
    // Each result is computed afresh from the operands, which stay doubles:
    // one extended operation, one rounding.
    const Extended a = Nombre1;
    const Extended b = Nombre2;
    if (Operateur == "+") DisplayThenStore(a + b);
    if (Operateur == "-") DisplayThenStore(a - b);
    if (Operateur == "x") DisplayThenStore(a * b);
    if (Operateur == "/") {
        // The guard looks at the text shown, not at the divisor.
        if (display_->Read() == "0") {
            display_->Write(kMathError);
        } else {
            // Reached with a zero divisor when the text is not exactly "0", such as "00".
            if (b == 0) {
                if (a == 0) throw EInvalidOp();
                throw EZeroDivide();
            }
            DisplayThenStore(a / b);
        }
    }
}

// Operateur is kept, so a following "=" still applies it.
void Calculatrice::ClearKey() {
    ResultatAffiche = 0;
    display_->Write(std::string());
    Nombre1 = 0;
    Nombre2 = 0;
}

// The operands stay: 5 + 3, "CE", 4, "=" gives 9.
void Calculatrice::CEKey() {
    ResultatAffiche = 0;
    display_->Write(std::string());
}

// A Write here re-enters this check through the change handler.
void Calculatrice::EditChiffresChange() {
    if (display_->Read() == "A..Z") display_->Write(kTextError);
    if (display_->Read() == "a..z") display_->Write(kTextError);
}

}  // namespace calc
