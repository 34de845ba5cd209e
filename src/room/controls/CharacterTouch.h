#pragma once

#include "platform/core/Component.h"

namespace hh {

class PlayerController;

// Touching another player's character (a finger or the mouse, off the HUD's widgets) opens
// that player's personal-info panel.
class CharacterTouch : public Component {
    HH_COMPONENT(CharacterTouch)
  public:
    void frameStep() override;
    // The character under a screen point, if any.
    PlayerController* characterAt(Vec2 screenPoint);
};

}  // namespace hh
