#include "SpriteRenderer.h"

#include "RenderAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

void SpriteRenderer::setSprite(std::string_view name) {
    if (spriteName_ == name) return;
    spriteName_ = std::string(name);
    cached_.reset();
}

void SpriteRenderer::setSprite(std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        spriteName_.clear();
        cached_.reset();
        return;
    }
    if (sprite == cached_) return;
    auto& assets = world().service<RenderAssets>();
    if (sprite->name.empty() || assets.sprite(sprite->name) != sprite) assets.addSprite(sprite);
    spriteName_ = sprite->name;
    cached_ = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteRenderer::sprite() const {
    if (!cached_ && !spriteName_.empty())
        cached_ = world().service<RenderAssets>().sprite(spriteName_);
    return cached_;
}

void SpriteRenderer::visitFields(FieldVisitor& v) {
    std::string before = spriteName_;
    v.field("sprite", spriteName_);
    if (spriteName_ != before) cached_.reset();
    v.field("color", color_);
    v.field("sortingOrder", sortingOrder_);
    v.field("material", material_);
}

}  // namespace hh
