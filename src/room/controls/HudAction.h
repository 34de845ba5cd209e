#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace hh {

class Button;

// A HUD button that does one thing of the level's own when clicked: "respawn" asks the board
// to respawn the steered character at the start, "close" hides the panel the button is on.
class HudAction : public Component {
    HH_COMPONENT(HudAction)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    void run();

    std::string action;

  private:
    Ref<Button> button_;
    uint64_t click_ = 0;
};

}  // namespace hh
