/*
 * Looks the texture up by name on first request and keeps it.
 */
#include "RawImage.h"

#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"

namespace hh {

std::shared_ptr<Texture2D> RawImage::texture() const {
    // A texture already held wins over the name; a failed lookup is tried again on the next call.
    if (!texture_ && !textureName_.empty())
        texture_ = world().service<RenderAssets>().texture(textureName_);
    return texture_;
}

}  // namespace hh
