#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;

// The spiky ball of the dodging arena; room-owned. It starts off to the left at a random
// slope and bounces about; the host keeps its speed in bounds and tells the challenge of a touch.
class CiQiu : public Component {
    HH_COMPONENT(CiQiu)
  public:
    void start() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr float kSpeedLimit = 7;

    Ref<Rigidbody2D> RB;

  private:
    bool done_ = false;
};

}  // namespace hh
