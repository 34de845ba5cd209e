#include "HudAction.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {

void HudAction::visitFields(FieldVisitor& v) {
    v.field("action", action);
}

void HudAction::start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    button_ = button;
    click_ = button->onClick.addListener([this](auto&&...) { run(); });
}

void HudAction::onDestroy() {
    if (Button* button = button_.get()) button->onClick.removeListener(click_);
}

void HudAction::run() {
    if (action == "close") {
        gameObject().setActive(false);
    } else if (action == "respawn") {
        if (UIManager* board = UIManager::Instance(world())) board->Reborned();
    } else {
        world().log().warning("HUD: unknown action " + action);
    }
}

}  // namespace hh
