#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace hh {

// Where a text block sits relative to its anchor point or box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Fractions (0 left/bottom … 1 right/top) of the anchor inside the block.
inline Vec2 anchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

// "UpperLeft" … "LowerRight"; unknown names give MiddleCenter.
TextAnchor textAnchorFromName(std::string_view name);
std::string_view textAnchorName(TextAnchor a);

}  // namespace hh
