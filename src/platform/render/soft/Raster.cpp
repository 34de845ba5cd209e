#include "Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hh {
namespace {

static_assert(std::endian::native == std::endian::little, "pixels are read as words");

struct Rgba {
    uint32_t r, g, b, a;
};

// A pixel word holds two channels per lane pair: red and blue in one word, green and alpha in
// another, each in 16 bits, so one multiply scales two channels and nothing carries over.
constexpr uint32_t kLanes = 0x00FF00FF;

inline uint32_t div255Lanes(uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void storePixel(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// A source colour scaled by its alpha, and what it leaves of the destination.
struct Premultiplied {
    uint32_t rb, ga, keep;
};

inline Premultiplied premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return {div255Lanes((r | b << 16) * a), div255Lanes((g | 255u << 16) * a), 255 - a};
}

// Straight-alpha "over" with 8-bit arithmetic: the colour is scaled by its alpha, then the
// destination keeps what the source leaves through.
inline void over(uint8_t* d, const Premultiplied& s) {
    const uint32_t p = loadPixel(d);
    const uint32_t rb = div255Lanes((p & kLanes) * s.keep) + s.rb;
    const uint32_t ga = div255Lanes(((p >> 8) & kLanes) * s.keep) + s.ga;
    storePixel(d, rb | ga << 8);
}

inline void blendOver(uint8_t* d, Rgba s) {
    if (s.a == 0) return;
    if (s.a == 255) {
        storePixel(d, s.r | s.g << 8 | s.b << 16 | 0xFF000000u);
        return;
    }
    over(d, premultiply(s.r, s.g, s.b, s.a));
}

inline Rgba modulate(const uint8_t* s, Color32 m) {
    return {div255(s[0] * m.r), div255(s[1] * m.g), div255(s[2] * m.b), div255(s[3] * m.a)};
}

// The first pixel whose centre lies at or after `edge`, kept within [lo, hi]: corners far
// outside the picture (a huge sprite) must not overflow an int.
int firstPixelAfter(double edge, int lo, int hi) {
    return static_cast<int>(
        std::clamp(std::ceil(edge - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
}

// The pixels of row `y` whose centres lie inside the quad, within the clip: [x0, x1).
bool rowSpan(const std::array<Vec2, 4>& p, float yc, const PixelClip& clip, int& x0, int& x1) {
    double lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % 4];
        if ((a.y <= yc) == (b.y <= yc)) continue;  // half-open: a shared corner counts once
        double x = a.x + (double{yc} - a.y) * (double{b.x} - a.x) / (double{b.y} - a.y);
        lo = std::min(lo, x), hi = std::max(hi, x);
    }
    if (!(lo < hi)) return false;
    x0 = firstPixelAfter(lo, clip.x0, clip.x1);
    x1 = firstPixelAfter(hi, clip.x0, clip.x1);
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
constexpr double kFixedLimit = 1e14;  // times the widest span still fits in 64 bits

// One texel over the destination pixel, as it is or tinted first.
template <bool Modulate>
inline void texelOver(uint8_t* d, const uint8_t* s, Color32 color) {
    if constexpr (Modulate) {
        blendOver(d, modulate(s, color));
    } else {
        const uint32_t t = loadPixel(s);
        const uint32_t a = t >> 24;
        if (a == 255)
            storePixel(d, t);
        else if (a != 0)
            over(d, premultiply(s[0], s[1], s[2], a));
    }
}

template <bool Modulate>
void texturedSpan(uint8_t* d, int n, const Image& tex, int64_t u, int64_t v, int64_t du, int64_t dv,
                  Color32 color) {
    const int w = tex.width(), h = tex.height();
    const uint8_t* pixels = tex.data();
    const size_t stride = static_cast<size_t>(w) * 4;
    if (dv == 0) {  // the same texel row all along: sprites that are not rotated
        const int row = std::clamp(static_cast<int>(v >> 16), 0, h - 1);
        const uint8_t* src = pixels + stride * static_cast<size_t>(row);
        const int64_t last = u + du * (n - 1);
        if (std::min(u, last) >= 0 && (std::max(u, last) >> 16) < w) {  // no texel to clamp
            for (int i = 0; i < n; ++i, d += 4, u += du)
                texelOver<Modulate>(d, src + 4 * static_cast<size_t>(u >> 16), color);
            return;
        }
        for (int i = 0; i < n; ++i, d += 4, u += du)
            texelOver<Modulate>(d, src + 4 * std::clamp(static_cast<int>(u >> 16), 0, w - 1),
                                color);
        return;
    }
    for (int i = 0; i < n; ++i, d += 4, u += du, v += dv) {
        int x = std::clamp(static_cast<int>(u >> 16), 0, w - 1);
        int y = std::clamp(static_cast<int>(v >> 16), 0, h - 1);
        texelOver<Modulate>(
            d, pixels + stride * static_cast<size_t>(y) + 4 * static_cast<size_t>(x), color);
    }
}

#if defined(__SSE2__)
// x / 255 rounded down in each 16-bit lane (x <= 255 * 255).
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// Two pixels as 16-bit lanes with their alphas (each repeated over its four lanes).
inline __m128i shadeTwo(__m128i dst, __m128i alpha, __m128i colour) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return _mm_add_epi16(div255x8(_mm_mullo_epi16(colour, alpha)),
                         div255x8(_mm_mullo_epi16(dst, keep)));
}
#endif

// One colour over `n` pixels, pixel i with alpha `alpha[i]` (or the colour's own alpha when
// there is no list): the same arithmetic as over(), four pixels at a time where SSE2 is.
void shadeSpan(uint8_t* d, int n, Color32 c, const uint8_t* alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_setr_epi16(c.r, c.g, c.b, 255, c.r, c.g, c.b, 255);
    const __m128i constant = _mm_set1_epi16(c.a);
    for (; i + 4 <= n; i += 4) {
        uint8_t* p = d + 4 * static_cast<size_t>(i);
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i alo = constant, ahi = constant;
        if (alpha) {
            int four;
            std::memcpy(&four, alpha + i, 4);
            __m128i a = _mm_cvtsi32_si128(four);
            a = _mm_unpacklo_epi8(a, a);
            a = _mm_unpacklo_epi16(a, a);  // each alpha four times
            alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
        }
        const __m128i lo = shadeTwo(_mm_unpacklo_epi8(px, zero), alo, colour);
        const __m128i hi = shadeTwo(_mm_unpackhi_epi8(px, zero), ahi, colour);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        over(d + 4 * static_cast<size_t>(i), premultiply(c.r, c.g, c.b, alpha ? alpha[i] : c.a));
}

void flatSpan(uint8_t* d, int n, Color32 c) {
    if (c.a == 255) {
        const uint32_t px = c.r | c.g << 8 | c.b << 16 | 0xFF000000u;
        for (int i = 0; i < n; ++i, d += 4) storePixel(d, px);
        return;
    }
    shadeSpan(d, n, c, nullptr);
}

// A row four times as wide as the mask's (the usual quarter-resolution night): pixel centres
// fall 1/8, 3/8, 5/8 and 7/8 of the way between two mask columns, so the weights are fixed and
// the same as the general taps give; the two pixels at each end take the edge column.
void stretchFourTimes(const uint32_t* in, int n, uint8_t* out) {
    auto level = [](uint32_t v) { return static_cast<uint8_t>((v + (1u << 15)) >> 16); };
    out[0] = out[1] = level(in[0] * 256);
    out[4 * n - 2] = out[4 * n - 1] = level(in[n - 1] * 256);
    for (int k = 1; k < n; ++k) {
        const uint32_t a = in[k - 1], b = in[k];
        uint8_t* o = out + 4 * k - 2;
        o[0] = level(a * 224 + b * 32);
        o[1] = level(a * 160 + b * 96);
        o[2] = level(a * 96 + b * 160);
        o[3] = level(a * 32 + b * 224);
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
    const int y0 = firstPixelAfter(top, clip.y0, clip.y1);
    const int y1 = firstPixelAfter(bottom, clip.y0, clip.y1);
    const size_t stride = static_cast<size_t>(target.width()) * 4;
    for (int y = y0; y < y1; ++y) {
        int x0 = 0, x1 = 0;
        const float yc = static_cast<float>(y) + 0.5f;
        if (!rowSpan(p, yc, clip, x0, x1)) continue;
        uint8_t* d = target.data() + stride * static_cast<size_t>(y) + 4 * static_cast<size_t>(x0);
        if (!textured) {
            flatSpan(d, x1 - x0, q.color);
            continue;
        }
        const double xc = x0 + 0.5;
        // Far beyond any texture is as good as its edge, and keeps the cast defined.
        const auto fixed = [](double v) {
            return static_cast<int64_t>(
                std::clamp(std::floor(v * kFixed), -kFixedLimit, kFixedLimit));
        };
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
    std::vector<uint8_t> alpha(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const Tap ty = rows[static_cast<size_t>(y)];
        const uint8_t* ra = m + mstride * static_cast<size_t>(ty.a);
        const uint8_t* rb = m + mstride * static_cast<size_t>(ty.b);
        for (int x = 0; x < mw; ++x)  // alpha of this row, in 1/256ths of a level
            rowAlpha[static_cast<size_t>(x)] =
                ra[4 * x + 3] * (256 - ty.wb) + rb[4 * x + 3] * ty.wb;
        if (w == 4 * mw && mw >= 2)
            stretchFourTimes(rowAlpha.data(), mw, alpha.data());
        else
            for (int x = 0; x < w; ++x) {
                const Tap tx = cols[static_cast<size_t>(x)];
                alpha[static_cast<size_t>(x)] = static_cast<uint8_t>(
                    (rowAlpha[static_cast<size_t>(tx.a)] * (256 - tx.wb) +
                     rowAlpha[static_cast<size_t>(tx.b)] * tx.wb + (1u << 15)) >>
                    16);
            }
        shadeSpan(target.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, w, color,
                  alpha.data());
    }
}

}  // namespace hh
