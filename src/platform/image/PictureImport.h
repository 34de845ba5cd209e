#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Image.h"

namespace hh {

// A picture the player brings in from outside the game (a file of their own choice): refused
// when it is too large to be a sensible stamp or is not a readable PNG or JPEG, and shrunk with the
// bilinear scaler, keeping its proportions, until it fits the painted look's frame.
struct PictureImportLimits {
    size_t maxFileBytes = 32u << 20;
    int maxSide = 4096;  // the larger declared side; checked before any pixel memory is taken
};

enum class PictureImportRefusal { None, TooLarge, NotPicture, Damaged };

struct ImportedPicture {
    std::optional<Image> picture;
    PictureImportRefusal refusal = PictureImportRefusal::None;
    std::string detail;
};

ImportedPicture importPicture(std::span<const uint8_t> bytes, int frameWidth, int frameHeight,
                              const PictureImportLimits& limits = {});

}  // namespace hh
