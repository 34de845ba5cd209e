#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/image/Image.h"
#include "platform/render/DrawList.h"

namespace hh {

class Log;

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
    // The widest text picture the painter has made so far, in pixels (a bound on peer text).
    int widestTextPixels() const;
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

  private:
    struct Sdl;
    OffscreenTarget(std::unique_ptr<Sdl> sdl, int width, int height);
    std::unique_ptr<Sdl> sdl_;
    int width_ = 0, height_ = 0;
};

bool writePngFile(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace hh
