#include "SdlPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/image/Image.h"

namespace hh {
namespace {

SDL_Color toSdl(Color c) {
    auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
};

std::vector<TextLine> splitLines(const std::vector<TextRun>& runs) {
    std::vector<TextLine> lines(1);
    for (const TextRun& run : runs) {
        size_t start = 0;
        while (true) {
            size_t nl = run.text.find('\n', start);
            std::string piece =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.empty()) lines.back().runs.push_back({piece, run.color});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

constexpr uint64_t kTextKeepFrames = 120;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log)
    : renderer_(renderer), fontFile_(std::move(fontFile)), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.error(std::string("SDL_ttf: ") + TTF_GetError());
    if (fontFile_.empty()) log_.warning("no CJK font found: texts are not drawn");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    if (darkness_) SDL_DestroyTexture(darkness_);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void SdlPainter::draw(const DrawList& list) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    screenHeight_ = static_cast<float>(h);
    SDL_Color bg = toSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawItem& item : list.items) {
        std::visit(
            [this](const auto& it) {
                using T = std::decay_t<decltype(it)>;
                if constexpr (std::is_same_v<T, DrawQuad>)
                    drawQuad(it);
                else if constexpr (std::is_same_v<T, DrawLine>)
                    drawLine(it);
                else if constexpr (std::is_same_v<T, DrawText>)
                    drawText(it);
                else
                    drawDarkness(it);
            },
            item);
    }
    setClip(std::nullopt);
    evictUnused();
}

SDL_Texture* SdlPainter::textureFor(const std::shared_ptr<const Texture2D>& texture) {
    auto& slot = textures_[texture.get()];
    bool stale = slot.source.expired() || slot.source.lock() != texture;
    if (slot.texture && !stale && slot.version == texture->version()) return slot.texture;
    const Image& img = texture->image();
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
    SDL_Rect r{static_cast<int>(std::floor(clip->x)),
               static_cast<int>(std::floor(screenHeight_ - clip->y - clip->height)),
               static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::drawQuad(const DrawQuad& q) {
    SDL_Texture* tex = q.texture ? textureFor(q.texture) : nullptr;
    if (q.texture && !tex) return;
    setClip(q.clip);
    SDL_Color c = toSdl(q.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {q.corners[i].x, screenHeight_ - q.corners[i].y};
        v[i].color = c;
        v[i].tex_coord = {q.uvs[i].x, 1.0f - q.uvs[i].y};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void SdlPainter::drawLine(const DrawLine& l) {
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        Vec2 a = l.points[i], b = l.points[i + 1];
        Vec2 n = Vec2(-(b.y - a.y), b.x - a.x).normalized() * (l.width / 2);
        if (n.sqrMagnitude() == 0) continue;
        DrawQuad q;
        q.corners = {a - n, b - n, b + n, a + n};
        q.color = l.color;
        drawQuad(q);
    }
}

TTF_Font* SdlPainter::fontFor(int px) {
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    TTF_Font* f = ttfReady_ ? TTF_OpenFontIndex(fontFile_.c_str(), px, 0) : nullptr;
    if (!f && !reportedFontFailure_) {
        reportedFontFailure_ = true;
        log_.error("cannot open font " + fontFile_.string() + ": " + TTF_GetError());
    }
    fonts_[px] = f;
    return f;
}

SdlPainter::CachedText* SdlPainter::textFor(const std::string& text, int px) {
    auto key = std::make_pair(px, text);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = fontFor(px);
    if (!font) return nullptr;
    // Rendered white; each run's colour comes from the vertex colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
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

namespace {

// Keeps the part of a run that fits in `roomPx` pixels (whole characters).
void cutRunToWidth(TTF_Font* font, std::string& text, int roomPx) {
    text.resize(utf8PrefixWithin(text, kMaxTextRunBytes));
    int extent = 0, count = 0;
    if (roomPx <= 0) {
        text.clear();
        return;
    }
    if (TTF_MeasureUTF8(font, text.c_str(), roomPx, &extent, &count) != 0) return;
    size_t bytes = 0;
    for (int chars = 0; bytes < text.size(); ++bytes) {
        bool lead = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (lead && chars++ == count) break;
    }
    text.resize(bytes);
}

}  // namespace

void SdlPainter::drawText(const DrawText& t) {
    if (fontFile_.empty()) return;
    int px = std::clamp(static_cast<int>(std::lround(t.fontPx)), 4, 256);
    TTF_Font* font = fontFor(px);
    if (!font) return;
    int lineSkip = TTF_FontLineSkip(font);
    auto lines = splitLines(t.runs);
    if (lines.size() > kMaxTextLines) lines.resize(kMaxTextLines);
    int blockW = 0;
    for (auto& line : lines) {
        for (auto& run : line.runs) {
            cutRunToWidth(font, run.text, kMaxTextLinePixels - line.width);
            int w = 0, h = 0;
            TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
            line.width += w;
        }
        blockW = std::max(blockW, line.width);
    }
    float blockH = static_cast<float>(lineSkip * lines.size());
    Vec2 f = anchorFraction(t.alignment);
    float blockX = t.box.x + (t.box.width - blockW) * f.x;
    float blockY = t.box.y + (t.box.height - blockH) * f.y;
    float top = blockY + blockH;
    setClip(t.clip);
    for (auto& line : lines) {
        float x = blockX + (blockW - line.width) * f.x;
        for (auto& run : line.runs) {
            CachedText* ct = textFor(run.text, px);
            if (!ct) continue;
            float y0 = top - ct->height;
            DrawQuad q;
            q.texture = nullptr;
            q.corners = {t.frame.apply({x, y0}), t.frame.apply({x + ct->width, y0}),
                         t.frame.apply({x + ct->width, top}), t.frame.apply({x, top})};
            // A colour tag replaces the text's colour but keeps its fading alpha.
            q.color = t.color;
            if (run.color)
                q.color = {run.color->r, run.color->g, run.color->b, run.color->a * t.color.a};
            SDL_Color c = toSdl(q.color);
            SDL_Vertex v[4];
            const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) {
                v[i].position = {q.corners[i].x, screenHeight_ - q.corners[i].y};
                v[i].color = c;
                v[i].tex_coord = {uv[i].x, uv[i].y};
            }
            static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, ct->texture, v, 4, kIndices, 6);
            x += ct->width;
        }
        top -= lineSkip;
    }
}

void SdlPainter::drawDarkness(const DrawDarkness& d) {
    setClip(std::nullopt);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A quarter-resolution mask is smooth enough once scaled up, and cheap to make each frame.
    int mw = std::max(1, w / 4), mh = std::max(1, h / 4);
    if (!darkness_ || mw != darknessW_ || mh != darknessH_) {
        if (darkness_) SDL_DestroyTexture(darkness_);
        darkness_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, mw, mh);
        if (!darkness_) return;
        SDL_SetTextureBlendMode(darkness_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(darkness_, SDL_ScaleModeLinear);
        darknessW_ = mw, darknessH_ = mh;
    }
    Image mask(mw, mh);
    SDL_Color base = toSdl(d.darkness);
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
    SDL_UpdateTexture(darkness_, nullptr, mask.data(), mw * 4);
    SDL_RenderCopy(renderer_, darkness_, nullptr, nullptr);
}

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
