/*
 * Builds sprites only from rectangles that lie inside their texture. The whole-texture form goes
 * through the same checks, so a texture with no width or height yields null there too.
 */
#include "Sprite.h"

namespace hh {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
    if (!texture || rect.width <= 0 || rect.height <= 0 || pixelsPerUnit <= 0) return nullptr;
    // Touching the far edge is allowed: on a 64 pixel wide texture, x 32 with width 32 passes and
    // width 33 fails.
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > texture->width() ||
        rect.y + rect.height > texture->height())
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture2D> texture, std::string name) {
    if (!texture) return nullptr;
    Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return create(std::move(texture), r, {0.5f, 0.5f}, 100, std::move(name));
}

}  // namespace hh
