/*
 * Holds pixels with a version counter that tells users of the picture when it changed. Loading and
 * resizing both end in setImage, which raises the version, so they need no apply() afterwards.
 */
#include "Texture2D.h"

#include "platform/image/Png.h"

namespace hh {

Texture2D::Texture2D(int width, int height, Color32 fill, std::string name)
    : image_(width, height, fill), name_(std::move(name)) {}

Texture2D::Texture2D(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)) {}

bool Texture2D::loadImage(std::span<const uint8_t> pngBytes) {
    auto decoded = decodePng(pngBytes);
    // Leaves before setImage, so a failed decode changes neither picture nor version.
    if (!decoded) return false;
    setImage(std::move(*decoded));
    return true;
}

std::vector<uint8_t> Texture2D::encodeToPNG() const {
    return encodePng(image_);
}

void Texture2D::resizeBilinear(int width, int height) {
    setImage(image_.resizedBilinear(width, height));
}

void Texture2D::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace hh
