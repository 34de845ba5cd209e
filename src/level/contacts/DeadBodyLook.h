#pragma once

#include "platform/core/Component.h"

namespace hh {

class PlayerController;

// The part of a dead body that ties it to its owner's character: it shows the owner's main
// body picture and hammer, and (on the owner's copy) a hammer blow knocks it away. It sits
// after the body's RoomObj, which has learnt the owner by then.
class DeadBodyLook : public Component {
    HH_COMPONENT(DeadBodyLook)
  public:
    void start() override;
    void onTriggerEnter(Collider2D& other) override;

  private:
    PlayerController* ownersMainBody() const;
};

}  // namespace hh
