#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Image.h"

namespace hh::looks {

// A look travels as a 120 x 100 PNG, Base64 text cut into pieces of 500 characters.
inline constexpr int kSentWidth = 120;
inline constexpr int kSentHeight = 100;
inline constexpr int kMaxWidth = 360;   // a picture is shown at most this wide...
inline constexpr int kMaxHeight = 300;  // ...and this tall
inline constexpr size_t kPieceChars = 500;
// Limits on what another player may send: far above a real look (a few kilobytes of text).
inline constexpr size_t kMaxPieces = 256;
inline constexpr size_t kMaxTextChars = 131072;

// Picture (j, i) of the result takes the source's bilinear colour at (j / width, i / height).
Image ScaleTextureold(const Image& source, int width, int height);
// A picture wider or taller than the shown maximum is stretched to exactly that size.
Image fitToShownSize(Image picture);
// The 120 x 100 copy as PNG bytes in Base64 text.
std::string Texture2DToBase64(const Image& picture);
std::vector<std::string> SplitString(const std::string& text);
// The encoded copy, split: what the owner sends.
std::vector<std::string> encodeForSending(const Image& picture);

// Another player's pieces rebuilt into a picture, or nothing (with the reason) when they break a
// limit, are not Base64, or are not a PNG of at most the shown size. The PNG's declared size is
// checked before any pixel memory is taken.
std::optional<Image> Base64ToTexture2d(std::span<const std::string> pieces,
                                       std::string* why = nullptr);

}  // namespace hh::looks
