/*
 * Forwards sprite access to a SpriteSlot, supplying the component's World where assets are needed,
 * and exposes the stored state to field visitors.
 */
#include "SpriteRenderer.h"

#include "RenderAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

void SpriteRenderer::setSprite(std::string_view name) {
    sprite_.set(name);
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_.set(world(), std::move(sprite));
}

std::shared_ptr<Sprite> SpriteRenderer::sprite() const {
    return sprite_.get(world());
}

void SpriteRenderer::visitFields(FieldVisitor& v) {
    std::string before = sprite_.name();
    v.field("sprite", sprite_.nameForFields());
    // The visitor may have written the name through the reference, so a sprite cached for the old
    // name must be dropped.
    if (sprite_.name() != before) sprite_.nameChanged();
    v.field("color", color_);
    v.field("sortingOrder", sortingOrder_);
    v.field("material", material_);
}

}  // namespace hh
