#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace hh::assetgen {

Color32 rgb(int r, int g, int b, int a) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
            static_cast<uint8_t>(a)};
}

Color32 darker(Color32 c, float k) {
    return {static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.g * k),
            static_cast<uint8_t>(c.b * k), c.a};
}

void Raster::blend(int x, int y, Color32 c, float coverage) {
    if (coverage <= 0) return;
    Color32 d = img_.pixel(x, y);
    float a = c.a / 255.0f * std::min(coverage, 1.0f);
    float da = d.a / 255.0f;
    float oa = a + da * (1 - a);
    if (oa <= 0) return;
    auto ch = [&](uint8_t s, uint8_t t) {
        return static_cast<uint8_t>(std::lround((s * a + t * da * (1 - a)) / oa));
    };
    img_.setPixel(
        x, y,
        {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))});
}

template <class Coverage>
void Raster::shade(Rect b, Color32 c, Coverage&& coverage) {
    int x0 = std::max(0, static_cast<int>(std::floor(b.x)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(b.y)) - 1);
    int x1 = std::min(img_.width() - 1, static_cast<int>(std::ceil(b.x + b.width)) + 1);
    int y1 = std::min(img_.height() - 1, static_cast<int>(std::ceil(b.y + b.height)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Signed distance to the edge (negative inside) gives a one-pixel soft edge.
            float d = coverage(Vec2{x + 0.5f, y + 0.5f});
            blend(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void Raster::ellipse(Vec2 o, Vec2 r, Color32 c) {
    shade({o.x - r.x, o.y - r.y, 2 * r.x, 2 * r.y}, c, [&](Vec2 p) {
        Vec2 q{(p.x - o.x) / r.x, (p.y - o.y) / r.y};
        float k = q.magnitude();
        return (k - 1) * std::min(r.x, r.y);
    });
}

void Raster::roundRect(Rect r, float radius, Color32 c) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    Vec2 half{r.width / 2 - radius, r.height / 2 - radius};
    shade(r, c, [&](Vec2 p) {
        Vec2 q{std::fabs(p.x - centre.x) - half.x, std::fabs(p.y - centre.y) - half.y};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void Raster::polygon(const std::vector<Vec2>& pts, Color32 c) {
    if (pts.size() < 3) return;
    Rect b{pts[0].x, pts[0].y, 0, 0};
    float x1 = b.x, y1 = b.y;
    for (auto& p : pts) {
        b.x = std::min(b.x, p.x), b.y = std::min(b.y, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    b.width = x1 - b.x, b.height = y1 - b.y;
    shade(b, c, [&](Vec2 p) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a = pts[j], e = pts[i] - pts[j], w = p - a;
            float t = std::clamp(Vec2::dot(w, e) / std::max(e.sqrMagnitude(), 1e-6f), 0.0f, 1.0f);
            best = std::min(best, (w - e * t).magnitude());
            if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
                p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -best : best;
    });
}

void Raster::line(Vec2 a, Vec2 b, float width, Color32 c) {
    Vec2 n = Vec2(-(b.y - a.y), b.x - a.x).normalized() * (width / 2);
    polygon({a - n, b - n, b + n, a + n}, c);
}

void Raster::gradient(Color32 bottom, Color32 top) {
    for (int y = 0; y < img_.height(); ++y) {
        float t = img_.height() > 1 ? static_cast<float>(y) / (img_.height() - 1) : 0;
        auto mix = [&](uint8_t p, uint8_t q) { return static_cast<uint8_t>(p + (q - p) * t); };
        Color32 c{mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b),
                  mix(bottom.a, top.a)};
        for (int x = 0; x < img_.width(); ++x) img_.setPixel(x, y, c);
    }
}

}  // namespace hh::assetgen
