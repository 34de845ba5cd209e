/*
 * Converts a picture into short text pieces for sending, and back again. Going out,
 * encodeForSending scales the picture to the sent size, encodes it as PNG, turns that into Base64
 * and cuts the text. Coming in, Base64ToTexture2d joins the pieces and undoes those encodings,
 * with the cheap checks first, so that pixels are decoded only once the limits have passed. The
 * scaling is lossy, so the receiver gets the reduced copy.
 */
#include "LookCodec.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base64.h"
#include "Png.h"

namespace hh::looks {

namespace {
// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 and so 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image ScaleTextureold(const Image& source, int width, int height) {
    Image out(width, height);
    if (out.empty() || source.empty()) return out;
    // The same texel-centred filter as Image::sampleBilinear, with each column's and row's
    // neighbours and weights worked out once instead of per pixel.
    struct Tap {
        int i0, i1;
        float t;
    };
    // For each of n output positions, gives the two source texels to blend and the weight t of the
    // second. Subtracting 0.5 measures from texel centres, and the clamps keep both indices inside
    // the source. With n = 4 and size = 2, f is 0, 0, 0.5 and 1; the last has i0 = i1 = 1.
    auto taps = [](int n, int size) {
        std::vector<Tap> out(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            float f = std::clamp(static_cast<float>(k) / static_cast<float>(n) * size - 0.5f, 0.0f,
                                 static_cast<float>(size - 1));
            int i0 = static_cast<int>(f);
            out[static_cast<size_t>(k)] = {i0, std::min(i0 + 1, size - 1), f - i0};
        }
        return out;
    };
    std::vector<Tap> xs = taps(width, source.width()), ys = taps(height, source.height());
    for (int i = 0; i < height; ++i) {
        const Tap& ty = ys[static_cast<size_t>(i)];
        for (int j = 0; j < width; ++j) {
            const Tap& tx = xs[static_cast<size_t>(j)];
            Color32 a = source.pixel(tx.i0, ty.i0), b = source.pixel(tx.i1, ty.i0);
            Color32 c = source.pixel(tx.i0, ty.i1), d = source.pixel(tx.i1, ty.i1);
            auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s2) {
                float v = ((p * (1 - tx.t) + q * tx.t) * (1 - ty.t) +
                           (r * (1 - tx.t) + s2 * tx.t) * ty.t) /
                          255.0f;
                return toByte(v);
            };
            out.setPixel(j, i,
                         {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                          mix(a.a, b.a, c.a, d.a)});
        }
    }
    return out;
}

// One side over its limit is enough to stretch both: 400 x 100 becomes 360 x 300, so proportions
// are not kept.
Image fitToShownSize(Image picture) {
    if (picture.width() > kMaxWidth || picture.height() > kMaxHeight)
        return picture.resizedBilinear(kMaxWidth, kMaxHeight);
    return picture;
}

std::string Texture2DToBase64(const Image& picture) {
    std::vector<uint8_t> png = encodePng(ScaleTextureold(picture, kSentWidth, kSentHeight));
    return base64Encode(png);
}

// 1200 characters give pieces of 500, 500 and 200. Empty text gives no pieces, which
// Base64ToTexture2d refuses.
std::vector<std::string> SplitString(const std::string& text) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size(); at += kPieceChars)
        pieces.push_back(text.substr(at, kPieceChars));
    return pieces;
}

std::vector<std::string> encodeForSending(const Image& picture) {
    return SplitString(Texture2DToBase64(picture));
}

std::optional<Image> Base64ToTexture2d(std::span<const std::string> pieces, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<Image> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (pieces.empty()) return refuse("no pieces");
    if (pieces.size() > kMaxPieces) return refuse("too many pieces");
    // Lengths are summed before anything is joined, so oversized input is refused without building
    // the text.
    size_t total = 0;
    for (const std::string& piece : pieces) {
        if (piece.size() > kPieceChars) return refuse("a piece is too long");
        total += piece.size();
    }
    if (total > kMaxTextChars) return refuse("the text is too long");
    std::string text;
    text.reserve(total);
    for (const std::string& piece : pieces) text += piece;
    auto bytes = base64Decode(text);
    if (!bytes) return refuse("not Base64 text");
    // This check is needed besides decodePng's own, which lets sides up to Image::kMaxSide
    // through.
    auto size = pngDeclaredSize(*bytes);
    if (!size) return refuse("not a PNG picture");
    if (size->width > kMaxWidth || size->height > kMaxHeight)
        return refuse("the picture is too large");
    std::string error;
    auto picture = decodePng(*bytes, &error);
    if (!picture) return refuse("damaged PNG data");
    return picture;
}

}  // namespace hh::looks
