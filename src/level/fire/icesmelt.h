#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class PlayerController;

// The ice block of a frozen character: fire within 3 units melts it, the nearer the faster,
// several fires faster still. Runs on every copy while the block is shown.
class icesmelt : public Component {
    HH_COMPONENT(icesmelt)
  public:
    void start() override;
    void fixedStep() override;
    void visitFields(FieldVisitor& v) override;

    void melt(float power);

    Ref<PlayerController> MyCharacter;
    int mymask = 0;      // layer mask of the fires
    int fireNearby = 0;  // fires found by the last scan

    static constexpr float kReach = 3;
};

}  // namespace hh
