#pragma once

#include "platform/core/Component.h"

namespace hh {

// A brick wall: its children are where the bricks go. The host builds one room-owned brick
// per placeholder, in child order.
class Brickregion : public Component {
    HH_COMPONENT(Brickregion)
  public:
    void start() override;
    void visitFields(FieldVisitor& v) override;
    int built = 0;  // bricks this copy created as host
};

}  // namespace hh
