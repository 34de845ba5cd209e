/*
 * Takes the bytes of a picture file and returns either an Image that fits the given frame or a
 * refusal with its reason. Checks run from cheap to costly: file size, format by leading bytes,
 * declared dimensions, then the full decode. Only a picture that passes them all is scaled, and
 * one already within the frame keeps its size.
 */
#include "PictureImport.h"

#include <algorithm>
#include <cmath>

#include "Jpeg.h"
#include "LookCodec.h"
#include "Png.h"

namespace hh {

ImportedPicture importPicture(std::span<const uint8_t> bytes, int frameWidth, int frameHeight,
                              const PictureImportLimits& limits) {
    ImportedPicture out;
    if (bytes.size() > limits.maxFileBytes) {
        out.refusal = PictureImportRefusal::TooLarge;
        out.detail = std::to_string(bytes.size()) + " bytes";
        return out;
    }
    std::optional<Image> picture;
    std::string why;
    if (looksLikeJpeg(bytes)) {
        bool tooLarge = false;
        picture = decodeJpeg(bytes, limits.maxSide, &why, &tooLarge);
        if (!picture) {
            out.refusal = tooLarge ? PictureImportRefusal::TooLarge : PictureImportRefusal::Damaged;
            out.detail = why;
            return out;
        }
    } else {
        // Whatever does not look like a JPEG must start like a PNG; otherwise it counts as no
        // picture at all rather than a damaged one.
        auto declared = pngDeclaredSize(bytes);
        if (!declared) {
            out.refusal = PictureImportRefusal::NotPicture;
            return out;
        }
        if (declared->width > static_cast<uint32_t>(limits.maxSide) ||
            declared->height > static_cast<uint32_t>(limits.maxSide)) {
            out.refusal = PictureImportRefusal::TooLarge;
            out.detail = std::to_string(declared->width) + " x " + std::to_string(declared->height);
            return out;
        }
        picture = decodePng(bytes, &why);
    }
    if (!picture || picture->empty()) {
        out.refusal = PictureImportRefusal::Damaged;
        out.detail = why;
        return out;
    }
    if (picture->width() > frameWidth || picture->height() > frameHeight) {
        // The tighter side sets the scale: 400 x 200 in a 120 x 100 frame gives k = min(0.3, 0.5)
        // and a 120 x 60 result.
        float k = std::min(static_cast<float>(frameWidth) / picture->width(),
                           static_cast<float>(frameHeight) / picture->height());
        // The lower bound keeps a very thin picture from rounding to 0 pixels. Both frame sides
        // must be at least 1, as std::clamp needs ordered bounds.
        int w = std::clamp(static_cast<int>(std::lround(picture->width() * k)), 1, frameWidth);
        int h = std::clamp(static_cast<int>(std::lround(picture->height() * k)), 1, frameHeight);
        picture = looks::ScaleTextureold(*picture, w, h);
    }
    out.picture = std::move(picture);
    return out;
}

}  // namespace hh
