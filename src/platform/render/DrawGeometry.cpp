#include "DrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace hh {

std::vector<std::array<Vec2, 4>> lineSegmentQuads(const DrawLine& l) {
    std::vector<std::array<Vec2, 4>> quads;
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        Vec2 a = l.points[i], b = l.points[i + 1];
        Vec2 n = Vec2(-(b.y - a.y), b.x - a.x).normalized() * (l.width / 2);
        if (n.sqrMagnitude() == 0) continue;
        quads.push_back({a - n, b - n, b + n, a + n});
    }
    return quads;
}

Image darknessMask(const DrawDarkness& d, int w, int h) {
    const int mw = std::max(1, w / 4), mh = std::max(1, h / 4);
    Image mask(mw, mh);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const Color32 base{byte(d.darkness.r), byte(d.darkness.g), byte(d.darkness.b), 255};
    for (int y = 0; y < mh; ++y) {
        for (int x = 0; x < mw; ++x) {
            Vec2 p{(x + 0.5f) * w / mw, (y + 0.5f) * h / mh};
            float light = 0;
            for (const LightSpot& l : d.lights) {
                float t = 1 - Vec2::distance(p, l.center) / l.radius;
                if (t > 0) light += l.intensity * t * t * (3 - 2 * t);
            }
            float a = d.darkness.a * (1 - std::clamp(light, 0.0f, 1.0f));
            mask.setPixel(x, y,
                          {base.r, base.g, base.b, static_cast<uint8_t>(std::lround(a * 255))});
        }
    }
    return mask;
}

}  // namespace hh
