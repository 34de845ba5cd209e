/*
 * Holds one text until the login scene is active with no load pending, then puts it into a fresh
 * panel; a newer show() replaces a text still waiting.
 */
#include "LobbyNotice.h"

#include "platform/ui/UiText.h"

namespace hh {

LobbyNotice::~LobbyNotice() {
    // The hook captures this, so it must not outlive the service.
    if (hook_) world_.removeLoopHook(hook_);
}

void LobbyNotice::show(std::string text) {
    text_ = std::move(text);
    if (!hook_) hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { frame(); });
}

void LobbyNotice::frame() {
    if (text_.empty() || world_.scenes().loadPending() || world_.scenes().activeName() != kScene)
        return;
    if (GameObject* panel = world_.templates().instantiate(kTemplate))
        if (Transform* label = panel->transform().find("Panel/Text"))
            if (auto* text = label->gameObject().getComponent<UiText>()) text->setText(text_);
    text_.clear();
}

}  // namespace hh
