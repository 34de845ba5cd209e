/*
 * Connects an image's sprite slot with the world that resolves it, and passes the fields to a
 * visitor. A sprite is set either by name or as a ready object.
 */
#include "UiImage.h"

#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"

namespace hh {

void UiImage::setSprite(std::string_view name) {
    sprite_.set(name);
}

void UiImage::setSprite(std::shared_ptr<Sprite> sprite) {
    sprite_.set(world(), std::move(sprite));
}

std::shared_ptr<Sprite> UiImage::sprite() const {
    return sprite_.get(world());
}

// The visitor may change what it is given, so the old name is copied first and the slot is told
// only of a real change.
void UiImage::visitFields(FieldVisitor& v) {
    std::string before = sprite_.name();
    v.field("sprite", sprite_.nameForFields());
    if (sprite_.name() != before) sprite_.nameChanged();
    v.field("color", color_);
    v.field("fillAmount", fillAmount_);
    std::string fill = fill_ == Fill::Horizontal ? "Horizontal"
                       : fill_ == Fill::Vertical ? "Vertical"
                                                 : "None";
    v.field("fillMethod", fill);
    // An unknown word falls back to None.
    fill_ = fill == "Horizontal" ? Fill::Horizontal
            : fill == "Vertical" ? Fill::Vertical
                                 : Fill::None;
    v.field("raycastTarget", raycastTarget_);
    v.field("material", material_);
}

}  // namespace hh
