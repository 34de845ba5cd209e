#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "SdlPainter.h"
#include "platform/image/Image.h"

struct SDL_Surface;

namespace hh {

// A picture in memory drawn by SDL's software renderer: needs no display server, no GPU and
// no SDL video start-up. Serves screenshots, snapshot tests and the content review images.
class OffscreenTarget {
  public:
    // Null (with the reason) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> create(int width, int height,
                                                   const std::filesystem::path& fontFile, Log& log,
                                                   std::string* error = nullptr);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void draw(const DrawList& list);
    Image readImage() const;
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

  private:
    OffscreenTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    int width_ = 0, height_ = 0;
};

// Reads back what an SDL renderer shows, as an image.
Image readRendererPixels(SDL_Renderer* renderer);
bool writePngFile(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace hh
