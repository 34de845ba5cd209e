#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "Image.h"

namespace hh {

// JPEG files (photos a player brings in) decoded to RGBA8. The size the header declares is
// checked against `maxSide` before any pixel memory is taken; damaged data is refused.
bool looksLikeJpeg(std::span<const uint8_t> bytes);
// `tooLarge` tells a refusal for the declared size from one for damaged data.
std::optional<Image> decodeJpeg(std::span<const uint8_t> bytes, int maxSide,
                                std::string* error = nullptr, bool* tooLarge = nullptr);

}  // namespace hh
