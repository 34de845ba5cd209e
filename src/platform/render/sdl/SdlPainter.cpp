/*
 * Draws a DrawList through an SDL renderer, item by item in list order. Lists have y pointing up
 * and SDL has it pointing down, so positions are flipped with the output height stored at the
 * start of each draw. Uploaded pictures and rendered text runs are cached as SDL textures between
 * frames, and entries no longer needed are dropped after the last item. Presenting the frame is
 * left to the caller.
 */
#include "SdlPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/image/Image.h"
#include "platform/render/DrawGeometry.h"

namespace hh {
namespace {

SDL_Color toSdl(Color c) {
    Color32 b = colorBytes(c);
    return {b.r, b.g, b.b, b.a};
}

// Text last used in frame 10 survives frame 130 and is dropped at the end of frame 131.
constexpr uint64_t kTextKeepFrames = 120;

}  // namespace

// This blend mode applies to geometry without a texture, such as lines; textures get their own
// when created.
SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log)
    : renderer_(renderer), fonts_(std::move(fontFile), log), log_(log) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The renderer itself is not destroyed here. It must outlive the painter, as SDL frees a
// renderer's textures along with it.
SdlPainter::~SdlPainter() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    if (darkness_) SDL_DestroyTexture(darkness_);
}

void SdlPainter::draw(const DrawList& list) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Must be set before any item is drawn, because every flip and clip reads it.
    screenHeight_ = static_cast<float>(h);
    SDL_Color bg = toSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawItem& item : list.items)
        std::visit([this](const auto& it) { drawItem(it); }, item);
    // Clips are set per item, so the last one would otherwise stay on the renderer for whoever
    // draws next.
    setClip(std::nullopt);
    evictUnused();
}

SDL_Texture* SdlPainter::textureFor(const std::shared_ptr<const Texture2D>& texture) {
    auto& slot = textures_[texture.get()];
    // Slots are keyed by address, which a new Texture2D can reuse after an old one is freed. The
    // weak reference tells the two apart even when their versions are equal.
    bool stale = slot.source.expired() || slot.source.lock() != texture;
    if (slot.texture && !stale && slot.version == texture->version()) return slot.texture;
    const Image& img = texture->image();
    // A changed version alone keeps the SDL texture and just refills it; a different source or
    // size forces a new one.
    if (slot.texture && (stale || [&] {
            int tw = 0, th = 0;
            SDL_QueryTexture(slot.texture, nullptr, nullptr, &tw, &th);
            return tw != img.width() || th != img.height();
        }())) {
        SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    if (img.empty()) return nullptr;
    if (!slot.texture) {
        slot.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
        if (!slot.texture) {
            log_.error(std::string("SDL texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(slot.texture, nullptr, img.data(), img.width() * 4);
    slot.source = texture;
    slot.version = texture->version();
    return slot.texture;
}

void SdlPainter::setClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // SDL wants the top edge measured from above: with height 720, a clip at y 100 that is 50 high
    // starts at 570.
    SDL_Rect r{static_cast<int>(std::floor(clip->x)),
               static_cast<int>(std::floor(screenHeight_ - clip->y - clip->height)),
               static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::drawItem(const DrawQuad& q) {
    SDL_Texture* tex = q.texture ? textureFor(q.texture) : nullptr;
    // A picture that cannot be uploaded is skipped, since a null texture would draw the quad as a
    // plain coloured shape.
    if (q.texture && !tex) return;
    setClip(q.clip);
    SDL_Color c = toSdl(q.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.corners[i].x, screenHeight_ - q.corners[i].y};
        v[i].color = c;
        // Sprite coordinates count v from the bottom, SDL from the top.
        v[i].tex_coord = {q.uvs[i].x, 1.0f - q.uvs[i].y};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SdlPainter::drawItem(const DrawLine& l) {
    for (const auto& corners : lineSegmentQuads(l)) {
        DrawQuad q;
        q.corners = corners;
        q.color = l.color;
        drawItem(q);
    }
}

// Colour is not part of the key, so one picture serves a text in every colour. Failures are not
// cached and are tried again at the next request.
SdlPainter::CachedText* SdlPainter::textFor(const std::string& text, int px) {
    auto key = std::make_pair(px, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Rendered white; each run's colour comes from the vertex colour.
    SDL_Surface* s = fonts_.renderRun(text, px);
    if (!s) return nullptr;
    CachedText entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
    entry.width = s->w;
    widestText_ = std::max(widestText_, s->w);
    entry.height = s->h;
    entry.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = entry);
}

void SdlPainter::drawItem(const DrawText& t) {
    const int px = textPixelSize(t);
    // Measuring a run also renders and caches it, so the lookup in the loop below normally finds
    // it ready.
    auto runs = layoutText(t, fonts_.font(px),
                           [&](const std::string& text) -> std::optional<std::pair<int, int>> {
                               CachedText* ct = textFor(text, px);
                               if (!ct) return std::nullopt;
                               return std::make_pair(ct->width, ct->height);
                           });
    setClip(t.clip);
    for (const PlacedTextRun& run : runs) {
        CachedText* ct = textFor(run.text, px);
        if (!ct) continue;
        SDL_Color c = toSdl(run.color);
        SDL_Vertex v[4];
        // Already in SDL's direction, with v 0 at the top row, so unlike quads these need no flip.
        // The first corner is the bottom left of the picture.
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {run.corners[i].x, screenHeight_ - run.corners[i].y};
            v[i].color = c;
            v[i].tex_coord = {uv[i].x, uv[i].y};
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, ct->texture, v, 4, kIndices, 6);
    }
}

void SdlPainter::drawItem(const DrawDarkness& d) {
    setClip(std::nullopt);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The mask has a quarter of the output's resolution, 320 by 180 for 1280 by 720, and linear
    // scaling smooths it when stretched. The minimum of 1 keeps very small outputs from asking for
    // an empty texture.
    const int mw = std::max(1, w / 4), mh = std::max(1, h / 4);
    if (!darkness_ || mw != darknessW_ || mh != darknessH_) {
        if (darkness_) SDL_DestroyTexture(darkness_);
        darkness_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, mw, mh);
        if (!darkness_) return;
        SDL_SetTextureBlendMode(darkness_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(darkness_, SDL_ScaleModeLinear);
        darknessW_ = mw, darknessH_ = mh;
    }
    Image mask = darknessMask(d, w, h);
    // The row length assumes darknessMask returns a picture mw pixels wide, so its reduction must
    // match the quarter used here.
    SDL_UpdateTexture(darkness_, nullptr, mask.data(), mw * 4);
    SDL_RenderCopy(renderer_, darkness_, nullptr, nullptr);
}

// Text goes by age, pictures by lifetime: a picture's slot stays while its Texture2D exists, even
// if it is not being drawn.
void SdlPainter::evictUnused() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace hh
