#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "TextLayout.h"
#include "platform/image/Image.h"
#include "platform/render/DrawList.h"
#include "platform/render/soft/Raster.h"
#include "platform/render/soft/TintedCopies.h"

namespace hh {

class Log;

// Draws draw lists into a picture in memory on the CPU, with no renderer at all: pictures are
// sampled straight from the textures' own pixels, spans are clipped before any pixel is
// touched. Kept between frames: text pictures (SDL_ttf makes them) and tinted copies of big
// tinted pictures.
class SoftwarePainter {
  public:
    SoftwarePainter(int width, int height, std::filesystem::path fontFile, Log& log);
    SoftwarePainter(const SoftwarePainter&) = delete;
    SoftwarePainter& operator=(const SoftwarePainter&) = delete;

    void draw(const DrawList& list);
    // What the last draw left, top row first.
    const Image& canvas() const { return canvas_; }
    int widestTextPixels() const { return widestText_; }

  private:
    struct CachedText {
        Image picture;
        uint64_t lastUsed = 0;
    };

    PixelClip clipFor(const std::optional<Rect>& clip) const;
    float coveredPixels(const std::array<Vec2, 4>& corners) const;
    void drawItem(const DrawQuad& q);
    void drawItem(const DrawLine& l);
    void drawItem(const DrawText& t);
    void drawItem(const DrawDarkness& d);
    const Image* textFor(const std::string& text, int px);
    void evictUnused();

    Image canvas_;
    FontShelf fonts_;
    uint64_t frame_ = 0;
    int widestText_ = 0;
    std::map<std::pair<int, std::string>, CachedText> texts_;
    TintedCopies tinted_;
};

}  // namespace hh
