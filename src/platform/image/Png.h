#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Image.h"

namespace hh {

// Any PNG colour type is decoded to RGBA8. Damaged data, and pictures larger than
// Image::kMaxSide on a side, are refused before any pixel memory is taken.
std::optional<Image> decodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::vector<uint8_t> encodePng(const Image& image);

struct PngSize {
    uint32_t width = 0, height = 0;
};
// The size a PNG's header declares, read without decoding; nothing when the bytes do not start
// like a PNG file (signature, then the header chunk).
std::optional<PngSize> pngDeclaredSize(std::span<const uint8_t> bytes);

}  // namespace hh
