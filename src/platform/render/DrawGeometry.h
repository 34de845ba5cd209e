#pragma once

#include <array>
#include <vector>

#include "DrawList.h"
#include "platform/image/Image.h"

namespace hh {

// What every backend makes of a draw item before it touches pixels, so all of them show the
// same thing.

// A colour as the 8-bit channels every backend blends with (rounded, clamped).
Color32 colorBytes(Color c);

// A line as one quad per segment (corners in drawing order), `width` pixels thick; segments
// of no length are left out.
std::vector<std::array<Vec2, 4>> lineSegmentQuads(const DrawLine& line);

// The night at a quarter of the screen's resolution (smooth enough once stretched over it):
// the darkness colour with less alpha where lights shine. Rows top row first, as the screen.
Image darknessMask(const DrawDarkness& d, int screenWidth, int screenHeight);

}  // namespace hh
