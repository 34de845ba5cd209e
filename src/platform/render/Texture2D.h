#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace hh {

// A picture the renderer can show. Pixel writes become visible after apply(), as the game's
// painting code expects; the backend re-uploads a texture whenever its version changes.
class Texture2D {
  public:
    Texture2D(int width, int height, Color32 fill = {0, 0, 0, 0}, std::string name = {});
    explicit Texture2D(Image image, std::string name = {});

    const std::string& name() const { return name_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    uint64_t version() const { return version_; }

    Color32 getPixel(int x, int y) const { return image_.pixel(x, y); }
    void setPixel(int x, int y, Color32 c) { image_.setPixel(x, y, c); }
    std::vector<Color32> getPixels() const { return image_.pixelsBottomUp(); }
    bool setPixels(const std::vector<Color32>& pixels) { return image_.setPixelsBottomUp(pixels); }
    Color getPixelBilinear(float u, float v) const { return image_.sampleBilinear(u, v); }
    void apply() { ++version_; }

    // Replaces the picture by a decoded PNG (the texture takes the picture's size); false and
    // unchanged when the bytes are not a readable PNG.
    bool loadImage(std::span<const uint8_t> pngBytes);
    std::vector<uint8_t> encodeToPNG() const;
    void resizeBilinear(int width, int height);
    void setImage(Image image);

  private:
    Image image_;
    std::string name_;
    uint64_t version_ = 1;
};

}  // namespace hh
