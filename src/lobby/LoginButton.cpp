/*
 * Subscribes to the click of the Button on the same object and, at each click, looks up the target
 * and offers it the action.
 */
#include "LoginButton.h"

#include "LoginActions.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace hh {

void LoginButton::visitFields(FieldVisitor& v) {
    v.field("target", target_);
    v.field("action", action_);
    v.field("argument", argument_);
}

void LoginButton::start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    // The handler holds a Ref instead of a raw this, so a click that comes after the component is
    // gone does nothing.
    Ref<LoginButton> self(this);
    listener_ = button->onClick.addListener([self] {
        if (LoginButton* b = self.get()) b->press();
    });
}

void LoginButton::onDestroy() {
    if (Button* button = gameObject().getComponent<Button>(); button && listener_)
        button->onClick.removeListener(listener_);
}

bool LoginButton::press() {
    GameObject* target = target_.get();
    if (!target) return false;
    // Opening and closing panels needs no controller.
    if (action_ == "SetActive") {
        target->setActive(argument_ == "true");
        return true;
    }
    // Component order decides: the first controller that answers true ends the search, so later
    // ones never see the action.
    for (const auto& c : target->components())
        if (auto* actions = dynamic_cast<LoginActions*>(c.get()))
            if (actions->runAction(action_, argument_)) return true;
    world().log().warning("按钮操作无效: " + action_);
    return false;
}

}  // namespace hh
