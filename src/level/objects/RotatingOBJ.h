#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animation;
class Collider2D;

// A looping animated object (windmill, ferris wheel, saw). Its loop phase is derived from the
// moment the host started it, kept in the room property "StartTime" + its name, so every player
// sees the blades in the same place; the phase is taken again every `timelength` seconds and
// after the app was paused. The hook finds it on the level board by its name and its moving
// parts by their names, which are unique within it.
class RotatingOBJ : public Component {
    HH_COMPONENT(RotatingOBJ)
  public:
    void start() override;
    void onEnable() override;
    void onApplicationPause(bool paused) override;
    void visitFields(FieldVisitor& v) override;

    // Re-derives the loop phase from the room property; nothing when it is absent.
    void UpdateFire();
    std::string startKey() const;

    // The child collider named `name`, at any depth; null when there is none.
    Collider2D* part(const std::string& name) const;

    float mystarttime = 0;
    Ref<Animation> myani;
    int timelength = 10;
};

}  // namespace hh
