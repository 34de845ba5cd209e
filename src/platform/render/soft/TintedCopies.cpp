/*
 * Keeps ready-tinted copies of textures, charged against a byte budget, for pictures drawn larger
 * than their source. find() returns a matching copy or makes one, stamping it with the current
 * frame number, and endFrame() advances that number and drops stale entries. A returned pointer
 * holds only until its entry is erased, so use it before the next endFrame().
 */
#include "TintedCopies.h"

#include "Raster.h"

namespace hh {

const Image* TintedCopies::find(const std::shared_ptr<const Texture2D>& texture, Color32 tint,
                                float coveredPixels) {
    const Image& source = texture->image();
    if (!(coveredPixels > static_cast<float>(source.width()) * static_cast<float>(source.height())))
        return nullptr;
    const Key key{texture.get(), static_cast<uint32_t>(tint.r | tint.g << 8 | tint.b << 16 |
                                                       static_cast<uint32_t>(tint.a) << 24)};
    auto it = copies_.find(key);
    if (it != copies_.end()) {
        Copy& c = it->second;
        // The key holds a bare address, which a new texture may reuse; comparing the locked owner
        // catches that, and the version catches changed pixels.
        if (c.source.lock() == texture && c.version == texture->version()) {
            c.lastUsed = frame_;
            return &c.image;
        }
        bytes_ -= c.image.byteSize();
        copies_.erase(it);
    }
    if (bytes_ + source.byteSize() > budget_) return nullptr;
    Copy& c = copies_[key];
    c = {texture, texture->version(), tintedImage(source, tint), frame_};
    bytes_ += c.image.byteSize();
    return &c.image;
}

void TintedCopies::endFrame() {
    ++frame_;
    for (auto it = copies_.begin(); it != copies_.end();) {
        // With kKeepFrames at 30, a copy last used in frame 10 survives until frame_ reaches 41.
        if (frame_ - it->second.lastUsed > kKeepFrames || it->second.source.expired()) {
            bytes_ -= it->second.image.byteSize();
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

Image tintedImage(const Image& image, Color32 tint) {
    Image out = image;
    uint8_t* p = out.data();
    for (size_t i = 0; i < out.byteSize(); i += 4) {
        p[i] = static_cast<uint8_t>(div255(p[i] * tint.r));
        p[i + 1] = static_cast<uint8_t>(div255(p[i + 1] * tint.g));
        p[i + 2] = static_cast<uint8_t>(div255(p[i + 2] * tint.b));
        p[i + 3] = static_cast<uint8_t>(div255(p[i + 3] * tint.a));
    }
    return out;
}

}  // namespace hh
