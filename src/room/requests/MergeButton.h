#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;
class PlayerController;

// The merge button of the level: it joins the steered body to the nearest character of another
// player within reach, or parts a merged one.
class MergeButton : public Component {
    HH_COMPONENT(MergeButton)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    void toggleMerge();

    float mergeReach = 2.5f;  // centre to centre, in world units

  private:
    PlayerController* steered() const;
    Ref<Button> button_;
    uint64_t click_ = 0;
};

}  // namespace hh
