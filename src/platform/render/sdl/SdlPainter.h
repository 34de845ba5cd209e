#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TextLayout.h"
#include "platform/image/Image.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hh {

class Log;

// Draws draw lists on a window's SDL renderer: textured triangles for sprites, so rotation,
// mirroring and tint come for free; SDL_ttf with a CJK font for text; a small CPU-made mask for
// the night. Keeps GPU copies of textures and rendered text between frames. Offscreen pictures
// come from the SoftwarePainter instead.
class SdlPainter {
  public:
    SdlPainter(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log);
    ~SdlPainter();
    int widestTextPixels() const { return widestText_; }
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void draw(const DrawList& list);
    bool hasFont() const { return fonts_.hasFont(); }

  private:
    struct CachedTexture {
        std::weak_ptr<const Texture2D> source;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    void setClip(const std::optional<Rect>& clip);
    void drawItem(const DrawQuad& q);
    void drawItem(const DrawLine& l);
    void drawItem(const DrawText& t);
    void drawItem(const DrawDarkness& d);
    SDL_Texture* textureFor(const std::shared_ptr<const Texture2D>& texture);
    CachedText* textFor(const std::string& text, int px);
    void evictUnused();

    SDL_Renderer* renderer_;
    FontShelf fonts_;
    Log& log_;
    float screenHeight_ = 0;
    uint64_t frame_ = 0;
    int widestText_ = 0;
    std::map<const Texture2D*, CachedTexture> textures_;
    std::map<std::pair<int, std::string>, CachedText> texts_;
    SDL_Texture* darkness_ = nullptr;
    int darknessW_ = 0, darknessH_ = 0;
};

// Reads back what an SDL renderer shows, as an image.
Image readRendererPixels(SDL_Renderer* renderer);

}  // namespace hh
