#pragma once

#include <memory>
#include <string>

#include "Texture2D.h"
#include "platform/core/Math.h"

namespace hh {

// A rectangle of a texture with a pivot. Rect in texture pixels (bottom-left origin), pivot
// normalised inside the rect; pixelsPerUnit fixes its size in the world.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // Null when the texture is missing or the rect leaves it.
    static std::shared_ptr<Sprite> create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          std::string name = {});
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture2D> texture, std::string name = {});

    Vec2 sizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace hh
