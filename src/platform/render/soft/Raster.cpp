#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hh {
namespace {

struct Rgba {
    uint32_t r, g, b, a;
};

// Straight-alpha "over" with 8-bit arithmetic: the colour is scaled by its alpha, then the
// destination keeps what the source leaves through.
inline void blendOver(uint8_t* d, Rgba s) {
    if (s.a == 0) return;
    if (s.a == 255) {
        d[0] = static_cast<uint8_t>(s.r), d[1] = static_cast<uint8_t>(s.g);
        d[2] = static_cast<uint8_t>(s.b), d[3] = 255;
        return;
    }
    const uint32_t keep = 255 - s.a;
    d[0] = static_cast<uint8_t>(div255(s.r * s.a) + div255(keep * d[0]));
    d[1] = static_cast<uint8_t>(div255(s.g * s.a) + div255(keep * d[1]));
    d[2] = static_cast<uint8_t>(div255(s.b * s.a) + div255(keep * d[2]));
    d[3] = static_cast<uint8_t>(s.a + div255(keep * d[3]));
}

inline Rgba modulate(const uint8_t* s, Color32 m) {
    return {div255(s[0] * m.r), div255(s[1] * m.g), div255(s[2] * m.b), div255(s[3] * m.a)};
}

// The pixels of row `y` whose centres lie inside the quad: [x0, x1).
bool rowSpan(const std::array<Vec2, 4>& p, float yc, int& x0, int& x1) {
    float lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 4];
        if ((a.y <= yc) == (b.y <= yc)) continue;  // half-open: a shared corner counts once
        float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (!(lo < hi)) return false;
    x0 = static_cast<int>(std::ceil(lo - 0.5f));
    x1 = static_cast<int>(std::ceil(hi - 0.5f));
    return x0 < x1;
}

// Texel coordinates as an affine function of the pixel position, 16.16 fixed point.
struct TexelMap {
    double u0, dudx, dudy, v0, dvdx, dvdy;  // at pixel position (0, 0)
};

bool texelMap(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& t, TexelMap& m) {
    // Corners 0, 1 and 3 span the quad; for a parallelogram corner 2 follows.
    double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    double e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return false;
    // s, t of a point d (relative to corner 0): s = (d.x e2y - d.y e2x) / det,
    // t = (e1x d.y - e1y d.x) / det.
    double sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    double du1 = t[1].x - t[0].x, du2 = t[3].x - t[0].x;
    double dv1 = t[1].y - t[0].y, dv2 = t[3].y - t[0].y;
    m.dudx = du1 * sx + du2 * tx, m.dudy = du1 * sy + du2 * ty;
    m.dvdx = dv1 * sx + dv2 * tx, m.dvdy = dv1 * sy + dv2 * ty;
    m.u0 = t[0].x - m.dudx * p[0].x - m.dudy * p[0].y;
    m.v0 = t[0].y - m.dvdx * p[0].x - m.dvdy * p[0].y;
    return true;
}

constexpr double kFixed = 65536.0;

template <bool Modulate>
void texturedSpan(uint8_t* d, int n, const Image& tex, int64_t u, int64_t v, int64_t du, int64_t dv,
                  Color32 color) {
    const int w = tex.width(), h = tex.height();
    const uint8_t* pixels = tex.data();
    const size_t stride = static_cast<size_t>(w) * 4;
    if (dv == 0) {  // the same texel row all along: sprites that are not rotated
        const int row = std::clamp(static_cast<int>(v >> 16), 0, h - 1);
        const uint8_t* src = pixels + stride * static_cast<size_t>(row);
        for (int i = 0; i < n; ++i, d += 4, u += du) {
            const uint8_t* s = src + 4 * std::clamp(static_cast<int>(u >> 16), 0, w - 1);
            if constexpr (Modulate)
                blendOver(d, modulate(s, color));
            else
                blendOver(d, {s[0], s[1], s[2], s[3]});
        }
        return;
    }
    for (int i = 0; i < n; ++i, d += 4, u += du, v += dv) {
        int x = std::clamp(static_cast<int>(u >> 16), 0, w - 1);
        int y = std::clamp(static_cast<int>(v >> 16), 0, h - 1);
        const uint8_t* s = pixels + stride * static_cast<size_t>(y) + 4 * static_cast<size_t>(x);
        if constexpr (Modulate)
            blendOver(d, modulate(s, color));
        else
            blendOver(d, {s[0], s[1], s[2], s[3]});
    }
}

void flatSpan(uint8_t* d, int n, Color32 c) {
    if (c.a == 255) {
        const uint8_t px[4] = {c.r, c.g, c.b, 255};
        for (int i = 0; i < n; ++i, d += 4) std::copy(px, px + 4, d);
        return;
    }
    // Premultiplied once for the whole span.
    const uint32_t keep = 255 - c.a;
    const uint32_t r = div255(c.r * c.a), g = div255(c.g * c.a), b = div255(c.b * c.a);
    for (int i = 0; i < n; ++i, d += 4) {
        d[0] = static_cast<uint8_t>(r + div255(keep * d[0]));
        d[1] = static_cast<uint8_t>(g + div255(keep * d[1]));
        d[2] = static_cast<uint8_t>(b + div255(keep * d[2]));
        d[3] = static_cast<uint8_t>(c.a + div255(keep * d[3]));
    }
}

}  // namespace

void rasterQuad(Image& target, const RasterQuad& q, PixelClip clip) {
    if (q.color.a == 0 || target.empty()) return;
    if (q.texture && q.texture->empty()) return;
    clip.x0 = std::max(clip.x0, 0), clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, target.width()), clip.y1 = std::min(clip.y1, target.height());
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    std::array<Vec2, 4> p;
    float top = INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        p[i] = {std::trunc(q.corners[i].x), std::trunc(q.corners[i].y)};
        top = std::min(top, p[i].y), bottom = std::max(bottom, p[i].y);
    }
    // Wholly outside, or not a finite quad at all: nothing to draw.
    if (!(bottom > clip.y0 && top < clip.y1)) return;
    TexelMap m{};
    const bool textured = q.texture != nullptr;
    if (textured) {
        std::array<Vec2, 4> t;
        for (int i = 0; i < 4; ++i) t[i] = {std::trunc(q.texels[i].x), std::trunc(q.texels[i].y)};
        if (!texelMap(p, t, m)) return;
    }
    const bool modulate = !(q.color == Color32{255, 255, 255, 255});
    const int y0 = std::max(clip.y0, static_cast<int>(std::ceil(top - 0.5f)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(bottom - 0.5f)));
    const size_t stride = static_cast<size_t>(target.width()) * 4;
    for (int y = y0; y < y1; ++y) {
        int x0 = 0, x1 = 0;
        const float yc = static_cast<float>(y) + 0.5f;
        if (!rowSpan(p, yc, x0, x1)) continue;
        x0 = std::max(x0, clip.x0), x1 = std::min(x1, clip.x1);
        if (x0 >= x1) continue;
        uint8_t* d = target.data() + stride * static_cast<size_t>(y) + 4 * static_cast<size_t>(x0);
        if (!textured) {
            flatSpan(d, x1 - x0, q.color);
            continue;
        }
        const double xc = x0 + 0.5;
        const auto fixed = [](double v) { return static_cast<int64_t>(std::floor(v * kFixed)); };
        int64_t u = fixed(m.u0 + m.dudx * xc + m.dudy * yc);
        int64_t v = fixed(m.v0 + m.dvdx * xc + m.dvdy * yc);
        int64_t du = fixed(m.dudx), dv = m.dvdx == 0 ? 0 : fixed(m.dvdx);
        if (modulate)
            texturedSpan<true>(d, x1 - x0, *q.texture, u, v, du, dv, q.color);
        else
            texturedSpan<false>(d, x1 - x0, *q.texture, u, v, du, dv, q.color);
    }
}

void rasterStretchedMask(Image& target, const Image& mask, Color32 color) {
    const int w = target.width(), h = target.height();
    const int mw = mask.width(), mh = mask.height();
    if (w == 0 || h == 0 || mw == 0 || mh == 0) return;
    // Per column: the two mask columns around the pixel's centre and the weight of the right
    // one in 1/256ths; rows the same once per row.
    struct Tap {
        int a, b;
        uint32_t wb;
    };
    auto taps = [](int outSize, int inSize) {
        std::vector<Tap> t(static_cast<size_t>(outSize));
        for (int i = 0; i < outSize; ++i) {
            float f = (static_cast<float>(i) + 0.5f) * static_cast<float>(inSize) /
                          static_cast<float>(outSize) -
                      0.5f;
            f = std::clamp(f, 0.0f, static_cast<float>(inSize - 1));
            int a = static_cast<int>(f);
            t[static_cast<size_t>(i)] = {a, std::min(a + 1, inSize - 1),
                                         static_cast<uint32_t>(std::lround((f - a) * 256))};
        }
        return t;
    };
    const std::vector<Tap> cols = taps(w, mw), rows = taps(h, mh);
    const uint8_t* m = mask.data();
    const size_t mstride = static_cast<size_t>(mw) * 4;
    std::vector<uint32_t> rowAlpha(static_cast<size_t>(mw));
    for (int y = 0; y < h; ++y) {
        const Tap ty = rows[static_cast<size_t>(y)];
        const uint8_t* ra = m + mstride * static_cast<size_t>(ty.a);
        const uint8_t* rb = m + mstride * static_cast<size_t>(ty.b);
        for (int x = 0; x < mw; ++x)  // alpha of this row, in 1/256ths of a level
            rowAlpha[static_cast<size_t>(x)] =
                ra[4 * x + 3] * (256 - ty.wb) + rb[4 * x + 3] * ty.wb;
        uint8_t* d = target.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, d += 4) {
            const Tap tx = cols[static_cast<size_t>(x)];
            uint32_t a = (rowAlpha[static_cast<size_t>(tx.a)] * (256 - tx.wb) +
                          rowAlpha[static_cast<size_t>(tx.b)] * tx.wb + (1u << 15)) >>
                         16;
            blendOver(d, {color.r, color.g, color.b, a});
        }
    }
}

}  // namespace hh
