#pragma once

#include "platform/core/Component.h"

namespace hh {

// Keyboard play on desktops, through the same operations as the on-screen buttons: arrows or
// A/D walk (W/S and up/down for climbing), space or K jumps, Q switches between the bodies.
// Releasing every direction key is the buttons' release.
class DesktopControls : public Component {
    HH_COMPONENT(DesktopControls)
  public:
    void frameStep() override;

  private:
    int heldDirection_ = 0;  // -1 left, 1 right, 2 up, -2 down, 0 none
};

}  // namespace hh
