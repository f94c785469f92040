// The text an error box shows for an error's message.
#pragma once

#include <string>

// The message alone, with a '.' added when it is not empty and its last byte
// lies above '.' (0x2E, compared unsigned): letters, accented letters and
// digits get one; '.', '!', ')', a space or a control character do not.
std::string TextWithPeriod(std::string message);
