#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "room/board/InterfaceHandles.h"

namespace hh {

class Slider;

// On the level HUD's root: names the HUD's own widgets for the level board (those the level
// did not name itself) and binds the volume slider.
class HudBinding : public Component {
    HH_COMPONENT(HudBinding)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override { widgets.visitFields(v); }

    InterfaceHandles widgets;

  private:
    Ref<Slider> slider_;
    uint64_t changed_ = 0;
};

}  // namespace hh
