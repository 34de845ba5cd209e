/*
 * Drives the hammer from the board's button and the J key through one shared press and release. A
 * press calls HammerHold at once and notes the time; a release within kTapSeconds also calls
 * Hammer. A negative pressedAt_ means no press is pending.
 */
#include "HammerControls.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {

void HammerControls::start() {
    UIManager* board = UIManager::Instance(world());
    GameObject* handle = board ? board->Hammer_Button.get() : nullptr;
    Button* button = handle ? handle->getComponent<Button>() : nullptr;
    if (!button) return;
    button_ = button;
    down_ = button->onPointerDown.addListener([this](auto&&...) { press(); });
    up_ = button->onPointerUp.addListener([this](auto&&...) { release(); });
}

void HammerControls::onDestroy() {
    if (Button* button = button_.get()) {
        button->onPointerDown.removeListener(down_);
        button->onPointerUp.removeListener(up_);
    }
}

void HammerControls::frameStep() {
    auto* input = world().findService<Input>();
    if (!input) return;
    // The key presses the button only while the button could be pressed.
    Button* shown = button_.get();
    GameObject* button = shown ? &shown->gameObject() : nullptr;
    if (input->getKeyDown(Key::J) && (!button || button->activeInHierarchy())) press();
    // Letting go is not tied to the button being visible, so a press still ends if the button is
    // hidden meanwhile.
    if (input->getKeyUp(Key::J)) release();
}

void HammerControls::press() {
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    pressedAt_ = world().time().realtimeSinceStartup();
    board->HammerHold();
}

void HammerControls::release() {
    UIManager* board = UIManager::Instance(world());
    // A release without a press is ignored, such as J let go after being pressed while the button
    // was hidden.
    if (!board || pressedAt_ < 0) return;
    bool tap = world().time().realtimeSinceStartup() - pressedAt_ < kTapSeconds;
    pressedAt_ = -1;
    if (tap) board->Hammer();
}

}  // namespace hh
