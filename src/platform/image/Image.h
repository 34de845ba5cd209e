#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

// An RGBA8 picture. Coordinates have their origin at the bottom-left corner (x right, y up), as
// the game's painting and sampling code expects; rows are stored top row first, as PNG files and
// window surfaces want them.
class Image {
  public:
    static constexpr int kMaxSide = 8192;

    Image() = default;
    Image(int width, int height, Color32 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Out-of-range reads give transparent black; out-of-range writes are ignored.
    Color32 pixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);
    void fill(Color32 c);
    void fillRect(int x, int y, int w, int h, Color32 c);

    // Bilinear sample at normalised (u, v), v = 0 at the bottom, clamped at the edges.
    Color sampleBilinear(float u, float v) const;
    Image resizedBilinear(int width, int height) const;
    Image flippedHorizontally() const;
    Image subImage(int x, int y, int w, int h) const;  // bottom-left origin, clipped

    // Bottom row first, as the game's get/set-all-pixels calls order them.
    std::vector<Color32> pixelsBottomUp() const;
    bool setPixelsBottomUp(const std::vector<Color32>& pixels);

    // Raw rows, top row first, 4 bytes per pixel.
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    size_t byteSize() const { return pixels_.size() * 4; }

    friend bool operator==(const Image&, const Image&) = default;

  private:
    size_t indexOf(int x, int y) const {
        return static_cast<size_t>(height_ - 1 - y) * width_ + static_cast<size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
};

static_assert(sizeof(Color32) == 4);

}  // namespace hh
