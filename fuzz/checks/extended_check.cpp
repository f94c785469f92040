/*
 * Runs one operation twice, once through the calc type and once through a reference, and turns a
 * disagreement into text. The first input byte selects the switch case and up to twenty more bytes
 * fill the operands a and b. The reference is the x87 or, for hexadecimal text, the C library.
 * Each case leaves its complaint in gap; an empty gap at the end means agreement, otherwise the
 * operands are appended to it.
 */
#include "extended_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "extended_hex.h"
#include "x87_operations.h"

namespace fuzzcheck {

namespace {

using calc::Extended;
using calc::Faults;
using calc::Result;

// Needs ten readable bytes at the pointer. memcpy copes with an unaligned address and keeps the
// processor's own byte order. No bit pattern is filtered out here.
Extended Read(const std::uint8_t* bytes) {
    x87::Value80 v;
    std::memcpy(&v.significand, bytes, 8);
    std::memcpy(&v.signExponent, bytes + 8, 2);
    return x87::FromMemory(v);
}

std::string Hex(Faults f) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", static_cast<unsigned>(f));
    return text;
}

std::string Describe(const Result& type, const x87::Output& witness) {
    return "type " + x87::FromFields(type.value) + " faults " + Hex(type.faults) + ", x87 " + x87::FromFields(witness.value) +
           " faults " + Hex(witness.faults);
}

// op must be 0 to 3: it indexes kOps, kType and the sign string without a check, so the three must
// stay in the same order.
std::string Binary(int op, Extended a, Extended b) {
    static constexpr x87::Operation kOps[] = {x87::Operation::Plus, x87::Operation::Minus, x87::Operation::Times,
                                              x87::Operation::Div};
    static constexpr Result (*kType[])(Extended, Extended) = {calc::Add, calc::Subtract, calc::Multiply,
                                                                 calc::Divide};
    const Result type = kType[op](a, b);
    const x87::Output witness = x87::Binary(kOps[op], a, b);
    // SameBits is used because a numeric comparison would accept +0 for -0 and would fail on two
    // identical NaNs.
    if (type.value.SameBits(witness.value) && type.faults == witness.faults) return "";
    return std::string(1, "+-x/"[op]) + ": " + Describe(type, witness);
}

}  // namespace

std::string CheckExtendedAgainstX87(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return "";
    std::uint8_t bytes[20] = {};
    // The early return on an empty input keeps size - 1 from wrapping. A 5-byte input supplies
    // four operand bytes and leaves sixteen zeros; bytes past the twentieth are ignored.
    std::memcpy(bytes, data + 1, size - 1 < sizeof bytes ? size - 1 : sizeof bytes);
    const Extended a = Read(bytes), b = Read(bytes + 10);
    std::string gap;
    switch (data[0] % 12) {
    case 0:
    case 1:
    case 2:
    case 3:
        gap = Binary(data[0] % 12, a, b);
        break;
    case 4: {
        const Result type = calc::RoundToInteger(a);
        const x87::Output witness = x87::RoundToInteger(a);
        if (!type.value.SameBits(witness.value) || type.faults != witness.faults) gap = "frndint: " + Describe(type, witness);
        break;
    }
    case 5: {
        Faults faults = 0;
        const double d = calc::ToDouble(a, &faults);
        std::uint64_t bits;
        // Comparing the raw bits tells -0 from +0 and one NaN from another, which comparing
        // doubles would not.
        std::memcpy(&bits, &d, sizeof bits);
        const x87::DoubleOutput witness = x87::ToDouble(a);
        if (bits != witness.bits || faults != witness.faults) {
            char text[96];
            std::snprintf(text, sizeof text, "fstp m64: type 0x%016llx faults %s, x87 0x%016llx faults %s",
                          static_cast<unsigned long long>(bits), Hex(faults).c_str(),
                          static_cast<unsigned long long>(witness.bits), Hex(witness.faults).c_str());
            gap = text;
        }
        break;
    }
    case 6: {
        const x87::ComparisonOutput witness = x87::Compare(a, b);
        const auto order = a <=> b;
        // Each order the x87 reports must agree with <=> and with the separate operators, so an
        // inconsistency among them shows up too. The last branch is the unordered case: all three
        // tests on order must be false, and a == b as well.
        const bool correct = witness.order == x87::Order::Less   ? order < 0 && a < b && a != b
                           : witness.order == x87::Order::Equal      ? order == 0 && a == b && a <= b && a >= b
                           : witness.order == x87::Order::Greater ? order > 0 && a > b && a != b
                                                                   : !(order < 0 || order == 0 || order > 0) && !(a == b);
        if (!correct) gap = "fucom: order " + std::to_string(static_cast<int>(witness.order)) + " on the x87";
        break;
    }
    case 7: {
        const x87::Output witness = x87::Negate(a);
        if (!(-a).SameBits(witness.value) || witness.faults != 0) gap = "fchs: " + Describe({-a, 0}, witness);
        break;
    }
    case 8: {
        // The operand bytes are reinterpreted as a double here, yet the final message still prints
        // them as the extended values a and b.
        std::uint64_t bits;
        std::memcpy(&bits, bytes, sizeof bits);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const x87::Output witness = x87::FromDouble(bits);
        // Signalling means exponent all ones, a nonzero fraction and the top fraction bit clear.
        // 0x7FF0000000000001 qualifies, 0x7FF8000000000000 is quiet, and 0x7FF0000000000000 is
        // infinity, which only the nonzero-fraction test excludes.
        const bool signaling = (bits & 0x7FF0000000000000) == 0x7FF0000000000000 &&
                               (bits & 0x000FFFFFFFFFFFFF) != 0 && (bits & 0x0008000000000000) == 0;
        // The constructor reports no fault; the x87 raises invalid on a
        // signalling NaN only (the denormal flag is not compared).
        if (!Extended(d).SameBits(witness.value) || witness.faults != (signaling ? calc::kFaultInvalid : 0))
            gap = "fld m64: " + Describe({Extended(d), 0}, witness);
        break;
    }
    case 9: {
        std::int64_t n;
        std::memcpy(&n, bytes, sizeof n);
        const x87::Output witness = x87::FromInteger(n);
        if (!Extended::FromInteger(n).SameBits(witness.value) || witness.faults != 0)
            gap = "fild: " + Describe({Extended::FromInteger(n), 0}, witness);
        break;
    }
    case 10: {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%La", x87::ToLongDouble(a));
        const std::string written = calc::WriteHex(a);
        if (written != expected) gap = "%La: type \"" + written + "\", printf \"" + expected + "\"";
        break;
    }
    default: {
        // Every value written reads back as itself (a NaN as the quiet NaN
        // of its sign, as strtold reads "nan").
        const std::string text = calc::WriteHex(a);
        const std::optional<Extended> readBack = calc::ReadHex(text);
        Extended expected = a;
        // The text carries no NaN payload, so only the sign survives the round trip.
        if (a.IsNan()) expected = Extended::FromFields(a.Negative(), Extended::kMaxExponent, 0xC000000000000000);
        else if (a.Exponent() == 0 && (a.Significand() & Extended::kIntegerBit))
            expected = Extended::FromFields(a.Negative(), 1, a.Significand());  // a pseudo-denormal reads as its normal
        char reference[64];
        std::snprintf(reference, sizeof reference, "%La", x87::ToLongDouble(a));
        // The C library's own write and read must reach the same expected bits, which checks the
        // expectation independently of WriteHex and ReadHex.
        const Extended byTheLibC = x87::FromLongDouble(std::strtold(reference, nullptr));
        if (!readBack || !readBack->SameBits(expected) || !byTheLibC.SameBits(expected))
            gap = "hex \"" + text + "\" reads back as " + (readBack ? x87::FromFields(*readBack) : std::string("nothing")) +
                    ", strtold " + x87::FromFields(byTheLibC);
        break;
    }
    }
    if (gap.empty()) return "";
    return gap + " (a=" + x87::FromFields(a) + " b=" + x87::FromFields(b) + ")";
}

}  // namespace fuzzcheck
