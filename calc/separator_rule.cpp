/*
 * Falls back to '.' unless the byte passes under signed or unsigned char.
 */
#include "separator_rule.h"

namespace calc {

char SeparatorFromSetting(std::string_view setting) {
    if (setting.size() == 1 && setting[0] > 0 && static_cast<unsigned char>(setting[0]) < 0x80) return setting[0];
    return '.';
}

}  // namespace calc
