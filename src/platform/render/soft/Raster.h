#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/image/Image.h"

namespace hh {

// Pixel rows on the CPU, top row first, in the picture's own pixel coordinates (y down): what
// the software renderer draws into. The rectangle [x0, x1) × [y0, y1) limits every write.
struct PixelClip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A convex quadrilateral, corners in drawing order, optionally textured. Corners snap to whole
// pixels and texture corners to whole texels, and a pixel shows the texel under its centre
// (nearest): the look the game's pictures were made for.
struct RasterQuad {
    std::array<Vec2, 4> corners;  // pixels, y down
    const Image* texture = nullptr;
    std::array<Vec2, 4> texels;  // texel coordinates of the corners, y down
    Color32 color{255, 255, 255, 255};
};

// Draws `q` over `target` with the colour multiplied in and alpha blending.
void rasterQuad(Image& target, const RasterQuad& q, PixelClip clip);

// Blends `color` over `target` with the alpha of `mask` sampled bilinearly, the mask stretched
// over the whole target (the night's darkness).
void rasterStretchedMask(Image& target, const Image& mask, Color32 color);

// x / 255 rounded down, for 0 <= x <= 255 * 255, without a division.
constexpr uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

}  // namespace hh
