#include <exception>
#include <string>

#include "caller_fpu.h"
#include "exceptions.h"
#include "extended_hex.h"
#include "fuzz_checks.h"
#include "number_to_text.h"
#include "powers_of_ten.h"
#include "text_to_number.h"

namespace fuzzcheck {

namespace {

// The calculator only ever formats finite values that extended arithmetic
// produced. The bit patterns the x87 refuses as operands (an exponent field
// that is neither zero nor all ones with the integer bit clear: unnormals,
// and pseudo-infinities and pseudo-NaNs with the exponent all ones) never
// come out of it, so they are read here as the normal number with the same
// fields. Infinities and NaNs become the largest exponent below them.
// Pseudo-denormals (exponent field zero, integer bit set) are kept: the x87
// accepts them and reads them as the normal value of the smallest exponent.
calc::Extended ValueFromBytes(const std::uint8_t* data) {
    // Little-endian, as the x87 stores it, whatever the processor.
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | data[i];
    auto signExponent = static_cast<std::uint16_t>(data[8] | (data[9] << 8));
    if ((signExponent & 0x7FFF) == 0x7FFF) signExponent ^= 1;
    if ((signExponent & 0x7FFF) != 0) significand |= std::uint64_t{1} << 63;
    return calc::Extended::FromFields((signExponent & 0x8000) != 0, static_cast<std::uint16_t>(signExponent & 0x7FFF),
                                  significand);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The layout: "-"? then either d+ ("," d+)? or "0," "0"* d+ or d ("," d+)? "E" "-"? d+.
// Returns the decimal exponent k of the first significant digit
// (d.ddd x 10^k) and whether scientific notation was used, or an error.
std::string ReadLayout(const std::string& text, char separator, long& k, bool& scientific, int& significant) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const std::size_t mantissaStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::size_t integerEnd = i;
    std::size_t fractionEnd = i;
    if (i < text.size() && text[i] == separator) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        fractionEnd = i;
        if (fractionEnd == integerEnd + 1) return "a separator ends the mantissa";
        if (text[fractionEnd - 1] == '0') return "a trailing zero after the separator";
    }
    if (integerEnd == mantissaStart) return "no integer digit";
    const std::string integer = text.substr(mantissaStart, integerEnd - mantissaStart);
    const std::string fraction = fractionEnd > integerEnd ? text.substr(integerEnd + 1, fractionEnd - integerEnd - 1) : "";
    scientific = i < text.size() && text[i] == 'E';
    long exponent = 0;
    if (scientific) {
        ++i;
        bool negative = false;
        if (i < text.size() && text[i] == '-') negative = (++i, true);
        const std::size_t digitsStart = i;
        while (i < text.size() && IsDigit(text[i])) exponent = exponent * 10 + (text[i++] - '0');
        if (i == digitsStart) return "an exponent without digits";
        if (text[digitsStart] == '0') return "a leading zero in the exponent";
        if (negative) exponent = -exponent;
        if (integer.size() != 1 || integer == "0") return "scientific mantissa not of one nonzero digit";
    } else if (integer.size() > 1 && integer[0] == '0') {
        return "a leading zero in the integer part";
    }
    if (i != text.size()) return "characters after the number";

    const std::string digits = integer + fraction;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "no significant digit";
    significant = static_cast<int>(digits.size() - first);
    k = static_cast<long>(integer.size()) - static_cast<long>(first) - 1 + exponent;
    return {};
}

}  // namespace

std::string CheckNombreVersTexte(const std::uint8_t* data, std::size_t size) {
    if (size < 11) return {};
    const calc::Extended value = ValueFromBytes(data);
    const char separator = (data[10] & 1) ? '.' : ',';

    callerfpu::Restore();
    const callerfpu::State before = callerfpu::Read();
    std::string text;
    try {
        text = calc::NombreVersTexte(value, separator);
    } catch (...) {
        return "formatting raised an error";
    }
    const callerfpu::State after = callerfpu::Read();
    const std::string where = " (value " + calc::WriteHex(value) + ", text \"" + text + "\")";
    if (after.control != before.control || after.flags != before.flags)
        return "floating-point state left changed" + where;

    if (value.IsZero()) return text == "0" ? "" : "zero not written as 0" + where;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative != value.Negative()) return "the sign is wrong" + where;

    long k = 0;
    bool scientific = false;
    int significant = 0;
    if (std::string bad = ReadLayout(text, separator, k, scientific, significant); !bad.empty()) return bad + where;
    if (significant > 15) return "more than 15 significant digits" + where;
    if (scientific != (k < -4 || k > 14)) return "the wrong notation for the magnitude" + where;

    // Read back, the text must lie within half a unit of its 15th digit of
    // the value (with a little room for the roundings on both sides), or
    // for the smallest subnormals within a couple of their units.
    calc::Extended back;
    try {
        back = calc::TexteVersNombre(text, separator);
    } catch (const calc::Exception&) {
        return "the text does not read back" + where;
    }
    const calc::Extended unit = calc::TimesPowerOfTen(calc::Extended(1.0), static_cast<int>(k) - 14);
    const calc::Extended smallestSubnormal = calc::Extended::FromFields(false, 0, 1);
    const calc::Extended tolerance = calc::Extended(0.5) * unit * calc::Extended(1.01) + calc::Extended(2.0) * smallestSubnormal;
    if (!(Abs(back - value) <= tolerance)) return "the text reads back too far from the value" + where;
    return {};
}

}  // namespace fuzzcheck
