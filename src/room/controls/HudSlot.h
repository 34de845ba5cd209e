#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

// A place in the level HUD that other parts of the game fill with templates of their own: each
// named template that the content has is put under this object, as laid out in the template,
// when the HUD wakes. The HUD's "RoomRequests" slot takes whole panels, and the personal-info
// panel's "Requests" slot the buttons acting on the player it shows.
class HudSlot : public Component {
    HH_COMPONENT(HudSlot)
  public:
    void awake() override;
    void visitFields(FieldVisitor& v) override;

    std::vector<std::string> templates;
};

}  // namespace hh
