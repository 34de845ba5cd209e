/*
 * Paints a draw list into an RGBA canvas in memory. Each draw() advances the frame counter, clears
 * the canvas and handles the items in list order, so later ones cover earlier ones. The drawItem
 * overloads turn coordinates with a bottom-left origin into rows counted from the top, then leave
 * the pixels to the raster functions. Text pictures are stamped with the frame that last used
 * them, which is why eviction comes after the items.
 */
#include "SoftwarePainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/DrawGeometry.h"

namespace hh {
namespace {

constexpr uint64_t kTextKeepFrames = 120;

// A text run's picture as our RGBA rows; empty when SDL cannot convert it.
Image toImage(SDL_Surface* s) {
    // SDL_ttf's surfaces have another channel order; RGBA32 means the bytes R, G, B, A in memory
    // on every platform. The caller still owns `s`; only the converted copy is freed here.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image img(rgba->w, rgba->h);
    if (!img.empty() && SDL_LockSurface(rgba) == 0) {
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        // Copied row by row because a surface's pitch may be larger than its width times four.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.data() + row * static_cast<size_t>(y),
                        static_cast<const uint8_t*>(rgba->pixels) +
                            static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                        row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

SoftwarePainter::SoftwarePainter(int width, int height, std::filesystem::path fontFile, Log& log)
    : canvas_(width, height), fonts_(std::move(fontFile), log) {}

void SoftwarePainter::draw(const DrawList& list) {
    ++frame_;
    Color32 bg = colorBytes(list.clearColor);
    // An opaque ground stays opaque: blending a source of alpha a over it leaves a + (255 - a) =
    // 255.
    bg.a = 255;
    canvas_.fill(bg);
    for (const DrawItem& item : list.items)
        std::visit([this](const auto& it) { drawItem(it); }, item);
    evictUnused();
    tinted_.endFrame();
}

// The part of the canvas a quad's bounding box covers: what drawing it costs at most.
float SoftwarePainter::coveredPixels(const std::array<Vec2, 4>& corners) const {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const float w = static_cast<float>(canvas_.width()), h = static_cast<float>(canvas_.height());
    // Each side is held at 0 on its own, or a quad off the canvas in both directions would
    // multiply two negatives into a positive area. On a 1280x720 canvas, a box from (-100, 0) to
    // (300, 200) counts 300 * 200 = 60000 pixels.
    return std::max(0.0f, std::min(x1, w) - std::max(x0, 0.0f)) *
           std::max(0.0f, std::min(y1, h) - std::max(y0, 0.0f));
}

PixelClip SoftwarePainter::clipFor(const std::optional<Rect>& clip) const {
    if (!clip) return {0, 0, canvas_.width(), canvas_.height()};
    int x = static_cast<int>(std::floor(clip->x));
    // The rectangle's top edge becomes the first row: on a canvas 720 high, y = 100 and height 50
    // give rows 570 up to, not including, 620. The result may reach beyond the canvas;
    // rasterQuad() narrows it.
    int y = static_cast<int>(std::floor(canvas_.height() - clip->y - clip->height));
    return {x, y, x + static_cast<int>(std::ceil(clip->width)),
            y + static_cast<int>(std::ceil(clip->height))};
}

// Texture coordinates span the first to the last texel's corner, not the picture's far edge:
// the look every picture of the game has had, kept so nothing shifts by a texel.
void SoftwarePainter::drawItem(const DrawQuad& q) {
    const float h = static_cast<float>(canvas_.height());
    RasterQuad r;
    const Image* tex = q.texture ? &q.texture->image() : nullptr;
    r.texture = tex;
    r.color = colorBytes(q.color);
    if (tex && !(r.color == Color32{255, 255, 255, 255})) {
        // A tinted copy already holds the colour, so the quad's colour turns white to avoid
        // tinting twice. Without a copy the rasteriser tints pixel by pixel. The texel corners
        // below use the original's size, so a copy has to match it.
        if (const Image* copy = tinted_.find(q.texture, r.color, coveredPixels(q.corners))) {
            r.texture = copy;
            r.color = {255, 255, 255, 255};
        }
    }
    for (int i = 0; i < 4; ++i) {
        r.corners[i] = {q.corners[i].x, h - q.corners[i].y};
        if (tex)
            r.texels[i] = {q.uvs[i].x * static_cast<float>(tex->width() - 1),
                           (1.0f - q.uvs[i].y) * static_cast<float>(tex->height() - 1)};
    }
    rasterQuad(canvas_, r, clipFor(q.clip));
}

void SoftwarePainter::drawItem(const DrawLine& l) {
    for (const auto& corners : lineSegmentQuads(l)) {
        DrawQuad q;
        q.corners = corners;
        q.color = l.color;
        drawItem(q);
    }
}

// Pictures are white, so one entry serves every colour of the same text and size. The pointer
// survives later insertions, since map nodes do not move, and the fresh stamp keeps the entry
// through this frame's eviction. Failures are not stored, so they are tried again on the next
// request.
const Image* SoftwarePainter::textFor(const std::string& text, int px) {
    auto key = std::make_pair(px, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.picture;
    }
    SDL_Surface* s = fonts_.renderRun(text, px);
    if (!s) return nullptr;
    CachedText entry{toImage(s), frame_};
    SDL_FreeSurface(s);
    if (entry.picture.empty()) return nullptr;
    widestText_ = std::max(widestText_, entry.picture.width());
    return &(texts_[key] = std::move(entry)).picture;
}

void SoftwarePainter::drawItem(const DrawText& t) {
    const int px = textPixelSize(t);
    // Layout asks for each run's size through textFor(), which renders and caches the picture; the
    // loop below then finds the same picture by the same key.
    auto runs = layoutText(t, fonts_.font(px),
                           [&](const std::string& text) -> std::optional<std::pair<int, int>> {
                               const Image* picture = textFor(text, px);
                               if (!picture) return std::nullopt;
                               return std::make_pair(picture->width(), picture->height());
                           });
    const PixelClip clip = clipFor(t.clip);
    const float h = static_cast<float>(canvas_.height());
    for (const PlacedTextRun& run : runs) {
        const Image* picture = textFor(run.text, px);
        if (!picture) continue;
        const float w = static_cast<float>(picture->width() - 1);
        const float ph = static_cast<float>(picture->height() - 1);
        RasterQuad r;
        r.texture = picture;
        r.color = colorBytes(run.color);
        // Row 0 is the picture's top, so the bottom corners take the last row: a 40x20 picture
        // runs from (0, 19) at bottom left to (39, 0) at top right.
        r.texels = {Vec2{0, ph}, Vec2{w, ph}, Vec2{w, 0}, Vec2{0, 0}};
        for (int i = 0; i < 4; ++i) r.corners[i] = {run.corners[i].x, h - run.corners[i].y};
        rasterQuad(canvas_, r, clip);
    }
}

void SoftwarePainter::drawItem(const DrawDarkness& d) {
    Image mask = darknessMask(d, canvas_.width(), canvas_.height());
    // The mask's alpha decides how dark each pixel gets; the colour's own alpha of 1 is not used
    // in the blend.
    rasterStretchedMask(canvas_, mask, colorBytes({d.darkness.r, d.darkness.g, d.darkness.b, 1}));
}

void SoftwarePainter::evictUnused() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 10 is kept through frame 130 and dropped in frame 131.
        if (frame_ - it->second.lastUsed > kTextKeepFrames)
            it = texts_.erase(it);
        else
            ++it;
    }
}

}  // namespace hh
