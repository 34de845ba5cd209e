#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Camera;

// Two-finger zoom of a camera, and the mouse wheel on a desktop: spreading the fingers (or
// turning the wheel forward) brings the camera closer, pinching takes it away, between
// `minDistance` and `maxDistance`. The view is orthographic, so the distance shows as the
// camera's size (`kSizePerDistance` per unit); the camera stays where its follow puts it, and
// the size changes only when the player zooms, so camera zones keep their say in between.
class Zoom_Camera : public Component {
    HH_COMPONENT(Zoom_Camera)
  public:
    static constexpr float kSizePerDistance = 0.55f;  // the default 10 shows as the usual 5.5
    static constexpr float kDistancePerScroll = 10;   // the wheel's axis gives 0.1 per notch

    void start() override;
    void frameStep() override;
    void afterFrame() override;
    void visitFields(FieldVisitor& v) override;

    float distance = 10;
    float scaleFactor = 1;
    float maxDistance = 30;
    float minDistance = 5;
    Vec2 oldPosition1, oldPosition2;
    Vec3 m_CameraOffset;
    Ref<hh::Camera> camera;  // the main camera when none is given

  private:
    bool zoomed_ = false;
    int finger1_ = -1, finger2_ = -1;  // the pair the old positions belong to
};

}  // namespace hh
