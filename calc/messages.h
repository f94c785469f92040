// Every text the engine shows, in one place for a translator or a reviewer:
// the error kinds' messages and the two texts the engine writes into the
// display. All are 8-bit Windows-1252, like the display text ("\xE9" is "é").
#pragma once

#include <string>
#include <string_view>

namespace calc {

// The floating-point faults' messages, one per kind.
inline constexpr char kMessageZeroDivide[] = "Division par z\xE9ro en virgule flottante";
inline constexpr char kMessageInvalidOp[] = "Op\xE9ration en virgule flottante incorrecte";
inline constexpr char kMessageOverflow[] = "D\xE9" "bordement en virgule flottante";
inline constexpr char kMessageUnderflow[] = "D\xE9" "bordement inf\xE9rieur flottant";

// "'<text>' n'est pas une valeur en virgule flottante correcte", quoting the
// whole text that failed to convert, however long.
std::string ConversionMessage(std::string_view text);

// What "=" shows for a division whose display reads "0".
inline constexpr char kMathError[] = "Math. error";
// What the display check puts in place of a text it refuses.
inline constexpr char kTextError[] = "Text error";

}  // namespace calc
