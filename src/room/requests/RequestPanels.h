#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hh {

// Puts the request panels and the action menu (a template of their own, whose parts refer to
// each other inside it) into the level's interface.
class RequestPanels : public Component {
    HH_COMPONENT(RequestPanels)
  public:
    void awake() override;
    void visitFields(FieldVisitor& v) override;

    std::string panelTemplate = "RequestPanels";
};

}  // namespace hh
