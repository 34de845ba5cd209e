#pragma once

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"

namespace hh {

class RawImage;
class Tools;

// Between the paint panel and the try-on panel (the painted look on a character), and out to
// the gallery scene.
class switch_AR : public Component, public LoginActions {
    HH_COMPONENT(switch_AR)
  public:
    Ref<GameObject> paint, AR;
    Ref<Tools> tools;
    Ref<RawImage> preview;  // the try-on panel's picture of the painted look

    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    void backlobby();
    void openpaint();
    void openAR();
    void backtologin();
};

}  // namespace hh
