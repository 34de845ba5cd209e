#pragma once

#include <string>

#include "platform/core/Math.h"

namespace hh {

// A named look shared by renderers: a colour multiplied into theirs, and whether the night's
// darkness and lights act on it (the night sprite material) or not.
struct Material {
    std::string name;
    Color color = Color::white();
    bool lit = false;
};

}  // namespace hh
