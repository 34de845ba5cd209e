#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh::editor {

// A parallax background layer: follows its target (normally the camera) by a fraction of the
// target's motion on each axis. Speed 1 keeps the layer fixed on the screen.
class DistantView : public Component {
    HH_COMPONENT(DistantView)
  public:
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void frameStep() override;

    Ref<GameObject> target;
    bool isX = true;
    bool isY = true;
    float speedX = 1;
    float speedY = 1;
    Vec2 initPos;
};

}  // namespace hh::editor
