#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hh {

// Puts the chat panel (a template of its own, whose parts refer to each other inside it) into
// the level's interface.
class ChatHud : public Component {
    HH_COMPONENT(ChatHud)
  public:
    void awake() override;
    void visitFields(FieldVisitor& v) override { v.field("panelTemplate", panelTemplate); }

    std::string panelTemplate = "ChatPanel";
};

}  // namespace hh
