#pragma once

#include <string>

#include "platform/core/Component.h"

namespace hh {

// Binds the Button on its object to an operation of a login-scene controller: a click runs
// `action` with `argument` on the first component of `target` that knows that action;
// "SetActive" with "true" or "false" shows or hides `target` itself.
class LoginButton : public Component {
    HH_COMPONENT(LoginButton)
  public:
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    // What a click does (also for tests and scenario runs).
    bool press();

  private:
    Ref<GameObject> target_;
    std::string action_;
    std::string argument_;
    uint64_t listener_ = 0;
};

}  // namespace hh
