#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animation;

// A flying dragon: meeting a "DragonStop" zone it stops once to watch, and that zone lets no
// dragon stop for the next 120 s.
class dragoncontrol : public Component {
    HH_COMPONENT(dragoncontrol)
  public:
    void onEnable() override;
    void onTriggerEnter(Collider2D& other) override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    void Showgain(GameObject* zone);

    static constexpr float kZoneRestSeconds = 120;

    bool stop = false;
    Ref<Animation> myani;
    Ref<GameObject> trigger;
};

}  // namespace hh
