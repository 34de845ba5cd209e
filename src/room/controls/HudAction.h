#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;
class GameObject;

// A HUD button that does one thing of the level's own when clicked, or when its key is pressed
// while it shows: "respawn" respawns the steered character at the start, "close" hides the
// target (or the button's own object), "toggle" shows or hides the target, "leave" leaves the
// level, "quit" ends the game.
class HudAction : public Component {
    HH_COMPONENT(HudAction)
  public:
    void start() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    void run();

    std::string action;
    std::string key;     // a key name such as "Escape"; empty: clicks only
    std::string target;  // an object of the same HUD by name; empty: the button's own object

  private:
    Ref<Button> button_;
    uint64_t click_ = 0;
};

}  // namespace hh
