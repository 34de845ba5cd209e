#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace hh {

class Collider2D;
class PlayerController;

// Who stands in a gate's zone. A character counts once however many of its colliders enter,
// and stops counting when it leaves, dies or is gone. Every copy keeps it from its own trigger
// events, so a new host knows who is inside.
class GateCount {
  public:
    // The character behind `other`, when it was not inside yet; it is now.
    PlayerController* enter(const Collider2D& other);
    // True when the character behind `other` was inside and has now left.
    bool leave(const Collider2D& other);
    // Forgets characters that died or are gone; how many were forgotten.
    int dropAbsent();
    int size() const { return static_cast<int>(inside_.size()); }

  private:
    std::vector<Ref<PlayerController>> inside_;
    bool contains(const PlayerController* pc) const;
};

}  // namespace hh
