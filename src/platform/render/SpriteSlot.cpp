/*
 * Keeps a sprite's asset name and its cached pointer in step: setters change both, and get fills
 * an empty cache by name.
 */
#include "SpriteSlot.h"

#include "RenderAssets.h"

namespace hh {

void SpriteSlot::set(std::string_view name) {
    if (name_ == name) return;
    name_ = std::string(name);
    cached_.reset();
}

void SpriteSlot::set(World& world, std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        name_.clear();
        cached_.reset();
        return;
    }
    if (sprite == cached_) return;
    auto& assets = world.service<RenderAssets>();
    // Registers the sprite unless its name already leads to this very object; the name is read
    // afterwards, once registration is done.
    if (sprite->name.empty() || assets.sprite(sprite->name) != sprite) assets.addSprite(sprite);
    name_ = sprite->name;
    cached_ = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteSlot::get(World& world) const {
    if (!cached_ && !name_.empty()) cached_ = world.service<RenderAssets>().sprite(name_);
    return cached_;
}

}  // namespace hh
