#pragma once

#include "platform/core/Component.h"

namespace hh {

// A rain area. Once a character has been in it, the host drops rain at the placeholders (its
// children, each named after a rain-drop template) every `raintime` seconds for the rest of
// the level. A new host carries on with its own clock.
class RainControl : public Component {
    HH_COMPONENT(RainControl)
  public:
    void start() override;
    void frameStep() override;
    void onTriggerStay(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    int raintime = 10;
    float checktime = 0;
    bool drop = false;
    int showers = 0;  // showers this copy has dropped as host
};

}  // namespace hh
