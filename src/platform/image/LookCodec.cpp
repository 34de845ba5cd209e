#include "LookCodec.h"

#include <algorithm>
#include <cmath>

#include "Base64.h"
#include "Png.h"

namespace hh::looks {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Image ScaleTextureold(const Image& source, int width, int height) {
    Image out(width, height);
    if (out.empty() || source.empty()) return out;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            Color c = source.sampleBilinear(static_cast<float>(j) / static_cast<float>(width),
                                            static_cast<float>(i) / static_cast<float>(height));
            out.setPixel(j, i, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)});
        }
    return out;
}

Image fitToShownSize(Image picture) {
    if (picture.width() > kMaxWidth || picture.height() > kMaxHeight)
        return picture.resizedBilinear(kMaxWidth, kMaxHeight);
    return picture;
}

std::string Texture2DToBase64(const Image& picture) {
    std::vector<uint8_t> png = encodePng(ScaleTextureold(picture, kSentWidth, kSentHeight));
    return base64Encode(png);
}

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
