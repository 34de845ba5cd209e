#pragma once

#include "platform/core/Component.h"

namespace hh {

// A round light that cuts the night's darkness: full strength at the centre, fading to nothing
// at `radius` world units. Only lights that are active and enabled shine.
class Light2D : public Component {
    HH_COMPONENT(Light2D)
  public:
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i < 0 ? 0 : i; }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r < 0 ? 0 : r; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    void visitFields(FieldVisitor& v) override {
        v.field("intensity", intensity_);
        v.field("radius", radius_);
        v.field("color", color_);
    }

  private:
    float intensity_ = 1;
    float radius_ = 3;
    Color color_{1, 0.95f, 0.8f, 1};
};

}  // namespace hh
