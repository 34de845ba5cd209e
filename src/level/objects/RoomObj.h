#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;

// A synchronised level object: a box or plank everyone can push and hook, or a player's own
// object (dead body, toy). Here it carries the identity by which the hook names it across
// players and registers itself on the level board when it starts.
class RoomObj : public Component {
    HH_COMPONENT(RoomObj)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    Ref<Rigidbody2D> myrid;
    bool iscontrol = false;  // the host watchdog, first in the registry
    int myorderid = 0;       // index in the board's room-object registry
    bool personalobj = false;
    std::string OwnID;       // a personal object's owner
    bool chushihua = false;  // being reset: hooks let go
};

}  // namespace hh
