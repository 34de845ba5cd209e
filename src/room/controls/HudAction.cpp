/*
 * Runs one named HUD action when the object's button is clicked or its key goes down. start()
 * hooks the button and frameStep() polls the key; both end in run(), which first settles the
 * object to act on and then the action. The board actions do nothing while there is no UIManager.
 */
#include "HudAction.h"

#include <optional>

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/web/Application.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

std::optional<Key> keyNamed(const std::string& name) {
    // Key::F11 is the last value tried, so the name of a key after it gives nullopt and never
    // fires.
    for (int k = 0; k <= static_cast<int>(Key::F11); ++k)
        if (keyName(static_cast<Key>(k)) == name) return static_cast<Key>(k);
    return std::nullopt;
}

}  // namespace

void HudAction::visitFields(FieldVisitor& v) {
    v.field("action", action);
    v.field("key", key);
    v.field("target", target);
}

void HudAction::start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    button_ = button;
    // The listener captures this component by bare pointer, so onDestroy() must remove it with the
    // id kept here.
    click_ = button->onClick.addListener([this](auto&&...) { run(); });
}

void HudAction::onDestroy() {
    if (Button* button = button_.get()) button->onClick.removeListener(click_);
}

void HudAction::frameStep() {
    if (key.empty()) return;
    auto* input = world().findService<Input>();
    // While text input is wanted, a key belongs to the text and must not trigger the action.
    if (!input || input->textInputWanted()) return;
    if (auto k = keyNamed(key); k && input->getKeyDown(*k)) run();
}

void HudAction::run() {
    GameObject* aim = &gameObject();
    if (!target.empty()) {
        // Searching from the topmost ancestor lets the target sit anywhere in the same tree, not
        // just below the button.
        const Transform* root = &transform();
        while (root->parent()) root = root->parent();
        Transform* found = root->findInDescendants(target);
        if (!found) {
            world().log().warning("HUD: no " + target + " for " + gameObject().name());
            return;
        }
        aim = &found->gameObject();
    }
    if (action == "close") {
        aim->setActive(false);
    } else if (action == "toggle") {
        aim->setActive(!aim->activeSelf());
    } else if (action == "respawn") {
        if (UIManager* board = UIManager::Instance(world())) board->Reborned();
    } else if (action == "leave") {
        if (UIManager* board = UIManager::Instance(world())) board->Leave();
    } else if (action == "quit") {
        world().service<Application>().quit();
    } else {
        world().log().warning("HUD: unknown action " + action);
    }
}

}  // namespace hh
