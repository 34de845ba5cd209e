#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;

// A cape: the body it hangs from follows the character, 0.3 units above it and at its speed;
// the cloth hangs from that body by the template's joints.
class pifeng : public Component {
    HH_COMPONENT(pifeng)
  public:
    void onEnable() override;
    void fixedStep() override;

    Ref<Rigidbody2D> character;  // the character's body
    Ref<Rigidbody2D> myrig;      // the cape's first child, from which the cape hangs
};

}  // namespace hh
