#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animation;
class Collider2D;

// An object that plays a clip when a character or a dead body enters it: a pressure plate
// (plays `AniName2` when the last occupant leaves) or a one-shot door. The one-shot kind keeps
// the moment it was set off as a room property named after it, so a player who comes later, or
// whose app was paused, sees the clip at the same point as everybody else.
class InterActiveObj : public Component {
    HH_COMPONENT(InterActiveObj)
  public:
    void onEnable() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void onApplicationPause(bool paused) override;
    void visitFields(FieldVisitor& v) override;

    // Restores a one-shot object from its room property; nothing when there is none.
    void UpdateObj();

    Ref<Animation> Ani;
    std::string AniName1, AniName2;
    bool OnceTrigger = false;
    Ref<Collider2D> MyColli;
    int InsideCount = 0;

  private:
    static bool isDeadBody(const Collider2D& other);
};

}  // namespace hh
