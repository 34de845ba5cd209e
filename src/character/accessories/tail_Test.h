#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Collider2D;
class EdgeCollider2D;
class PlayerController;
class Rigidbody2D;

// The electric carrier of a hook line: while its character is shocked and the line is drawn,
// a copy of the line's collider carries the shock to whatever it touches; and a line that
// touches a shock shocks its character.
class tail_Test : public Component {
    HH_COMPONENT(tail_Test)
  public:
    void start() override;
    void frameStep() override;
    void onDisable() override;
    void onTriggerEnter(Collider2D& other) override;

    Ref<PlayerController> my_player;
    Ref<Collider2D> my_player_elec_collider;
    Ref<EdgeCollider2D> tail_elect;
    Ref<EdgeCollider2D> gouziColli;
    Ref<Rigidbody2D> rig;
};

}  // namespace hh
