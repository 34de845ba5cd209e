/*
 * Draws its texture from one of two sources: an object handed in at run time, or a name resolved
 * when texture() is first called. Only the name and the colour are visited as fields.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Texture2D.h"

namespace hh {

// Shows a whole texture in its rectangle (painted looks, previews).
class RawImage : public Component {
    HH_COMPONENT(RawImage)
  public:
    std::shared_ptr<Texture2D> texture() const;
    // Overrides the name; passing null makes the next texture() call go back to it.
    void setTexture(std::shared_ptr<Texture2D> t) { texture_ = std::move(t); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    void visitFields(FieldVisitor& v) override {
        v.field("texture", textureName_);
        v.field("color", color_);
    }

  private:
    std::string textureName_;
    // Mutable because the const texture() fills it on demand.
    mutable std::shared_ptr<Texture2D> texture_;
    Color color_ = Color::white();
};

}  // namespace hh
