/*
 * Turns a key into a printable name by using its enum value as an index into a fixed table.
 */
#include "Key.h"

#include <array>

namespace hh {

std::string_view keyName(Key k) {
    // The names follow the order of the enumerators, so a key inserted into the enum shifts all
    // later names unless the table changes with it.
    static constexpr std::array<std::string_view, 24> kNames = {
        "Left",      "Right",  "Up",     "Down", "A",    "D",   "W",         "S",
        "Q",         "E",      "F",      "J",    "K",    "L",   "Space",     "Enter",
        "Backspace", "Delete", "Escape", "Tab",  "Home", "End", "LeftShift", "F11"};
    auto i = static_cast<size_t>(k);
    return i < kNames.size() ? kNames[i] : "?";
}

}  // namespace hh
