/*
 * Computes colours, line quads and the night mask as plain data, without keeping any state.
 * darknessMask takes its base colour from colorBytes and varies only the alpha from pixel to
 * pixel.
 */
#include "DrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace hh {

Color32 colorBytes(Color c) {
    auto b = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

std::vector<std::array<Vec2, 4>> lineSegmentQuads(const DrawLine& l) {
    std::vector<std::array<Vec2, 4>> quads;
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        Vec2 a = l.points[i], b = l.points[i + 1];
        // n is the segment's direction turned a quarter left, half the width long. From (0,0) to
        // (10,0) at width 2 it is (0,1), so the quad spans y from -1 to 1.
        Vec2 n = Vec2(-(b.y - a.y), b.x - a.x).normalized() * (l.width / 2);
        if (n.sqrMagnitude() == 0) continue;
        quads.push_back({a - n, b - n, b + n, a + n});
    }
    return quads;
}

Image darknessMask(const DrawDarkness& d, int w, int h) {
    const int mw = std::max(1, w / 4), mh = std::max(1, h / 4);
    // Each light adds to the mask pixels within its reach only (a lamp far off the screen
    // costs nothing), in the lights' order, so every pixel sums the same as one by one.
    std::vector<float> light(static_cast<size_t>(mw) * static_cast<size_t>(mh), 0.0f);
    // Integer division can round the mask size down, so a cell may be slightly over 4 pixels: 1281
    // wide gives 320 cells of about 4.003.
    const float cellW = static_cast<float>(w) / static_cast<float>(mw);
    const float cellH = static_cast<float>(h) / static_cast<float>(mh);
    auto cell = [](float v, float size, int count) {
        // Clamping happens while the value is still a float, because casting one outside int's
        // range is undefined.
        return static_cast<int>(std::clamp(std::floor(v / size), 0.0f, count - 1.0f));
    };
    for (const LightSpot& l : d.lights) {
        if (!(l.radius > 0) || !std::isfinite(l.center.x) || !std::isfinite(l.center.y)) continue;
        const int x0 = cell(l.center.x - l.radius, cellW, mw);
        const int x1 = cell(l.center.x + l.radius, cellW, mw);
        const int y0 = cell(l.center.y - l.radius, cellH, mh);
        const int y1 = cell(l.center.y + l.radius, cellH, mh);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Samples the middle of the cell: x = 0 on a 1280 wide screen is pixel 2.
                Vec2 p{(x + 0.5f) * w / mw, (y + 0.5f) * h / mh};
                float t = 1 - Vec2::distance(p, l.center) / l.radius;
                // A smoothstep falloff: full intensity at the centre, half of it at half the
                // radius (0.25 * 2), and flat at both ends so no rim shows.
                if (t > 0)
                    light[static_cast<size_t>(y) * mw + x] += l.intensity * t * t * (3 - 2 * t);
            }
    }
    Image mask(mw, mh);
    const Color32 base = colorBytes(d.darkness);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            // Overlapping lights add up, but together they can at most remove the darkness
            // completely.
            float lit = std::clamp(light[static_cast<size_t>(y) * mw + x], 0.0f, 1.0f);
            float a = d.darkness.a * (1 - lit);
            mask.setPixel(x, y,
                          {base.r, base.g, base.b, static_cast<uint8_t>(std::lround(a * 255))});
        }
    return mask;
}

}  // namespace hh
