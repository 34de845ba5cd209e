#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;

// The hammer from the on-screen hammer button and from the keyboard (J): pressing starts
// charging, a short press is a tap that swings. A press held longer only charges, so the next
// tap swings the charged hammer.
class HammerControls : public Component {
    HH_COMPONENT(HammerControls)
  public:
    static constexpr double kTapSeconds = 0.3;

    void start() override;
    void frameStep() override;
    void onDestroy() override;

    void press();
    void release();

  private:
    Ref<Button> button_;
    uint64_t down_ = 0, up_ = 0;
    double pressedAt_ = -1;
};

}  // namespace hh
