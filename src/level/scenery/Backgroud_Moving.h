#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

// A background layer that follows the camera at its own speed factors (parallax).
class Backgroud_Moving : public Component {
    HH_COMPONENT(Backgroud_Moving)
  public:
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    Ref<GameObject> MainCam;  // the level's main camera when not set
    float X_Speed = 0;
    float Y_Speed = 0;
};

}  // namespace hh
