#pragma once

#include "platform/core/Component.h"

namespace hh {

// A creature spawner: each child is a placeholder named after a creature template. When the
// level opens the room's host creates one room-owned creature per child at its place; the
// service replays the creations to everyone else, so each creature exists once.
class Animals : public Component {
    HH_COMPONENT(Animals)
  public:
    void start() override;
};

}  // namespace hh
