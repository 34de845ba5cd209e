#pragma once

#include <memory>
#include <string>

#include "SpriteSlot.h"
#include "platform/core/Component.h"

namespace hh {

// Shows a sprite at its object's transform: mirrored by a negative scale, tinted by its colour
// (alpha included), drawn in sorting order. Setters do nothing when the value is unchanged.
class SpriteRenderer : public Component {
    HH_COMPONENT(SpriteRenderer)
  public:
    // The sprite by asset name; resolved on first use, so content may load before the art.
    const std::string& spriteName() const { return sprite_.name(); }
    void setSprite(std::string_view name);
    // Registers an unnamed sprite with the World's assets so that it survives clones.
    void setSprite(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> sprite() const;

    Color color() const { return color_; }
    void setColor(Color c) {
        if (!(c == color_)) color_ = c;
    }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& material() const { return material_; }
    void setMaterial(std::string_view name) {
        if (material_ != name) material_ = std::string(name);
    }

    void visitFields(FieldVisitor& v) override;

  private:
    SpriteSlot sprite_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
    std::string material_;
};

}  // namespace hh
