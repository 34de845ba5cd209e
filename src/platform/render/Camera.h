#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

class World;

// An orthographic view centred on its object's position: orthographicSize is half the height
// of the view in world units. Screen points are pixels with the origin at the bottom-left.
class Camera : public Component {
    HH_COMPONENT(Camera)
  public:
    // The camera of the first active object tagged "MainCamera", else the first active camera.
    static Camera* main(const World& world);

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s > 0.001f ? s : 0.001f; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c) { backgroundColor_ = c; }

    // Screen pixels per world unit for a screen of `screen` pixels.
    float pixelsPerUnit(Vec2 screen) const { return screen.y / (2 * orthographicSize_); }
    Affine2 worldToScreenMatrix(Vec2 screen) const;
    // z of the result is the camera's z plus the given distance along the view (screen.z).
    Vec3 screenToWorldPoint(Vec3 screenPoint, Vec2 screen) const;
    // z of the result is the distance in front of the camera.
    Vec3 worldToScreenPoint(Vec3 worldPoint, Vec2 screen) const;
    // The same, for the World's current screen size.
    Vec3 screenToWorldPoint(Vec3 screenPoint) const;
    Vec3 worldToScreenPoint(Vec3 worldPoint) const;

    void visitFields(FieldVisitor& v) override {
        v.field("orthographicSize", orthographicSize_);
        v.field("backgroundColor", backgroundColor_);
    }

  private:
    float orthographicSize_ = 5.5f;
    Color backgroundColor_{0.55f, 0.78f, 0.93f, 1};
};

}  // namespace hh
