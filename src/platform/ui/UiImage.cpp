#include "UiImage.h"

#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"

namespace hh {

void UiImage::setSprite(std::string_view name) {
    if (spriteName_ == name) return;
    spriteName_ = std::string(name);
    cached_.reset();
}

void UiImage::setSprite(std::shared_ptr<Sprite> sprite) {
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

std::shared_ptr<Sprite> UiImage::sprite() const {
    if (!cached_ && !spriteName_.empty())
        cached_ = world().service<RenderAssets>().sprite(spriteName_);
    return cached_;
}

void UiImage::visitFields(FieldVisitor& v) {
    std::string before = spriteName_;
    v.field("sprite", spriteName_);
    if (spriteName_ != before) cached_.reset();
    v.field("color", color_);
    v.field("fillAmount", fillAmount_);
    std::string fill = fill_ == Fill::Horizontal ? "Horizontal"
                       : fill_ == Fill::Vertical ? "Vertical"
                                                 : "None";
    v.field("fillMethod", fill);
    fill_ = fill == "Horizontal" ? Fill::Horizontal
            : fill == "Vertical" ? Fill::Vertical
                                 : Fill::None;
    v.field("raycastTarget", raycastTarget_);
    v.field("material", material_);
}

}  // namespace hh
