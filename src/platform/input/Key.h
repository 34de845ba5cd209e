#pragma once

#include <string_view>

namespace hh {

// Keys the game and its text fields read. Desktop play binds walking to the arrows and A/D,
// jumping to space; the rest are free for the hook, the hammer and shortcuts.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Q,
    E,
    F,
    J,
    K,
    L,
    Space,
    Enter,
    Backspace,
    Delete,
    Escape,
    Tab,
    Home,
    End,
    LeftShift,
    F11,
};

std::string_view keyName(Key k);

}  // namespace hh
