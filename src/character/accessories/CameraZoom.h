#pragma once

#include "platform/core/Component.h"

namespace hh {

// A level zone that sets how much the main camera shows while the local player's character
// passes through it.
class CameraZoom : public Component {
    HH_COMPONENT(CameraZoom)
  public:
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    float CamZoom = 5.5f;  // the camera's orthographic size in the zone
};

}  // namespace hh
