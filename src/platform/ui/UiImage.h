#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/SpriteSlot.h"

namespace hh {

// An interface picture: a sprite (or a flat colour when it has none, which makes a panel),
// tinted, optionally filled only in part (gauges). A raycast target catches touches.
class UiImage : public Component {
  public:
    static constexpr std::string_view kTypeName = "Image";
    std::string_view typeName() const override { return kTypeName; }

    enum class Fill { None, Horizontal, Vertical };

    const std::string& spriteName() const { return sprite_.name(); }
    void setSprite(std::string_view name);
    void setSprite(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> sprite() const;
    Color color() const { return color_; }
    void setColor(Color c) {
        if (!(c == color_)) color_ = c;
    }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = clamp01(f); }
    Fill fillMethod() const { return fill_; }
    void setFillMethod(Fill f) { fill_ = f; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    const std::string& material() const { return material_; }
    void setMaterial(std::string_view name) { material_ = std::string(name); }

    void visitFields(FieldVisitor& v) override;

  private:
    SpriteSlot sprite_;
    Color color_ = Color::white();
    float fillAmount_ = 1;
    Fill fill_ = Fill::None;
    bool raycastTarget_ = true;
    std::string material_;
};

}  // namespace hh
