#pragma once

#include "platform/core/Component.h"

namespace hh {

// A projectile of the dodging challenge; room-owned. Every copy moves it along the lane; on the
// host a character it touches, or the lane's end it reaches, tells the challenge.
class bullet : public Component {
    HH_COMPONENT(bullet)
  public:
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    float speed = 10;  // units per second towards −x

  private:
    bool done_ = false;
};

}  // namespace hh
