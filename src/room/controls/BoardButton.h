#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Button;

// A HUD button bound to one of the level board's operations by name ("ZoomIn", "Emoji_Select",
// "Getmytoy", ...), with the number or the name the operation takes. An unknown name is
// reported once when the button starts, so a typo in content shows up at once.
class BoardButton : public Component {
    HH_COMPONENT(BoardButton)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    // Runs the operation; false when the name is unknown or there is no board.
    bool run();

    std::string call;
    int number = 0;
    std::string name;

  private:
    Ref<Button> button_;
    uint64_t click_ = 0;
};

}  // namespace hh
