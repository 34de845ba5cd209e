/*
 * Draws a frame's items by reusing a pool of sprite objects. A frame is begin, then show for each
 * item, then end: begin restarts the slot count, show dresses the next slot, and end hides what
 * the frame before used beyond that. setUp has to come first, because show does nothing without a
 * world and a root.
 */
#include "ItemSprites.h"

#include "ItemArt.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {

namespace {

void dress(SpriteRenderer& shown, const ItemPartArt& art, const std::string& sprite) {
    shown.setSprite(sprite);
    shown.setColor(art.color);
    shown.setSortingOrder(art.sortingOrder);
    shown.setMaterial(art.material);
}

}  // namespace

void ItemSprites::setUp(World& world, Transform& parent) {
    world_ = &world;
    root_ = &world.createObject("ItemSprites", &parent);
}

ItemSprites::Slot& ItemSprites::slot(size_t i) {
    // Grows the pool just far enough to hold index i; a new decoration child stays hidden until an
    // item needs it.
    while (slots_.size() <= i) {
        GameObject& body = world_->createObject("ItemSprite", &root_->transform());
        GameObject& decoration = world_->createObject("Decoration", &body.transform());
        decoration.setActive(false);
        slots_.push_back(
            {&body.addComponent<SpriteRenderer>(), &decoration.addComponent<SpriteRenderer>()});
    }
    return slots_[i];
}

void ItemSprites::begin() {
    usedBefore_ = used_;
    used_ = 0;
}

void ItemSprites::show(const ItemPartArt& body, const std::string& sprite, Vec2 position,
                       float eulerZ, Vec3 scale, const ItemPartArt* decoration,
                       const std::string* decorationSprite) {
    if (!world_ || !root_) return;
    Slot& s = slot(used_++);
    SpriteRenderer* shown = s.body.get();
    SpriteRenderer* extra = s.decoration.get();
    if (!shown || !extra) return;
    GameObject& object = shown->gameObject();
    object.setActive(true);
    Transform& t = object.transform();
    t.setPosition(Vec3{position.x, position.y, 0});
    t.setLocalEulerZ(eulerZ);
    t.setLocalScale(scale);
    dress(*shown, body, sprite);
    GameObject& child = extra->gameObject();
    // The slot may still show the decoration of an earlier item, so the child is switched off here
    // as well as on.
    child.setActive(decoration && decorationSprite);
    if (!decoration || !decorationSprite) return;
    child.transform().setLocalPosition(decoration->localPosition);
    child.transform().setLocalEulerZ(decoration->localEulerZ);
    child.transform().setLocalScale(decoration->localScale);
    dress(*extra, *decoration, *decorationSprite);
}

void ItemSprites::end() {
    // Slots past usedBefore_ are hidden already. After a frame of 10 items and then one of 7, this
    // hides slots 7 to 9; when the count has grown it does nothing.
    for (size_t i = used_; i < usedBefore_ && i < slots_.size(); ++i)
        if (SpriteRenderer* shown = slots_[i].body.get()) shown->gameObject().setActive(false);
}

}  // namespace hh::editor
