/*
 * Ends an error message with a period, judging by its last byte alone.
 */
#include "BoxTexts.h"

std::string TextWithPeriod(std::string message) {
    // Without the cast, 0xE9 would be negative where char is signed, and get no period.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E) message += '.';
    return message;
}
