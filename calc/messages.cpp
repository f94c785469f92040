/*
 * Builds the conversion error's text around the rejected input, copied unchanged, reserving the
 * full length first to avoid regrowth.
 */
#include "messages.h"

namespace calc {

std::string ConversionMessage(std::string_view text) {
    static constexpr std::string_view kOpen = "'";
    static constexpr std::string_view kClose = "' n'est pas une valeur en virgule flottante correcte";
    std::string message;
    message.reserve(kOpen.size() + text.size() + kClose.size());
    message += kOpen;
    message += text;
    message += kClose;
    return message;
}

}  // namespace calc
