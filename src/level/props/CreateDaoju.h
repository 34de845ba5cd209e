#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

// An item dispenser: a zone that gives the player who walks in one item of its own, taking
// back the one a dispenser gave that player before. Nothing is given in a room with items off.
class CreateDaoju : public Component {
    HH_COMPONENT(CreateDaoju)
  public:
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    std::string CreateDaoju_Name;
    Ref<GameObject> CreatePosition;
};

}  // namespace hh
