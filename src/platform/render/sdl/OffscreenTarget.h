#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/image/Image.h"
#include "platform/render/DrawList.h"

namespace hh {

class Log;
class SoftwarePainter;

// A picture in memory drawn by our software renderer: needs no display server, no GPU and no
// SDL video start-up. Serves screenshots, snapshot tests, the content review images and the
// level tour.
class OffscreenTarget {
  public:
    // Null (with the reason) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenTarget> create(int width, int height,
                                                   const std::filesystem::path& fontFile, Log& log,
                                                   std::string* error = nullptr);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const;
    int height() const;
    void draw(const DrawList& list);
    Image readImage() const;
    // The widest text picture the painter has made so far, in pixels (a bound on peer text).
    int widestTextPixels() const;
    bool savePng(const std::filesystem::path& file, std::string* error = nullptr) const;

  private:
    explicit OffscreenTarget(std::unique_ptr<SoftwarePainter> painter);
    std::unique_ptr<SoftwarePainter> painter_;
};

bool writePngFile(const Image& image, const std::filesystem::path& file, std::string* error);

}  // namespace hh
