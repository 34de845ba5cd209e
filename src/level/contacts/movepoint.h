#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class PlayerController;

// A teleport point: a character that walks in is sent to the target, letting go of whatever
// character its hook held. Every player's copy acts on what it sees; nothing is shared.
class movepoint : public Component {
    HH_COMPONENT(movepoint)
  public:
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    Ref<GameObject> targetpos;
    Ref<PlayerController> tempPlayer;
    bool Vertitalfollow = false;  // follows the target's x (a lift's door)
    bool Yunxufenshen = true;     // clones may use it too
};

}  // namespace hh
