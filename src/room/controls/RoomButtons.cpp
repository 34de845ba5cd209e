/*
 * Connects the buttons named by the level board to the board's own methods. start() reads the
 * board's handles once, adds the listeners and keeps their ids in bindings_, from which
 * onDestroy() removes them again. A handle that is still empty at that moment, or has no Button,
 * stays unbound.
 */
#include "RoomButtons.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "room/board/UIManager.h"

namespace hh {

void RoomButtons::start() {
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    Ref<UIManager> ref(board);
    // A null method pointer means that the event is not listened to, and its id in the Binding
    // stays 0.
    auto bind = [&](GameObject* handle, void (UIManager::*press)(), void (UIManager::*release)(),
                    void (UIManager::*click)()) {
        Button* button = handle ? handle->getComponent<Button>() : nullptr;
        if (!button) return;
        Binding b;
        b.button = button;
        // Each listener keeps a Ref to the board and tests it on every call, so an event arriving
        // after the board is gone does nothing.
        auto call = [ref](void (UIManager::*op)()) {
            return [ref, op](auto&&...) {
                if (UIManager* m = ref.get()) (m->*op)();
            };
        };
        if (press) b.down = button->onPointerDown.addListener(call(press));
        if (release) b.up = button->onPointerUp.addListener(call(release));
        if (click) b.click = button->onClick.addListener(call(click));
        bindings_.push_back(b);
    };
    auto clicked = [&](GameObject* handle, void (UIManager::*click)()) {
        bind(handle, nullptr, nullptr, click);
    };
    // Finds the answer buttons by name under the savepoint question; a missing question or child
    // gives null, which bind() skips.
    auto below = [](Ref<GameObject>& parent, const char* name) -> GameObject* {
        Transform* t = parent ? parent->transform().find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    };
    bind(board->Left_Button.get(), &UIManager::left, &UIManager::none, nullptr);
    bind(board->Right_Button.get(), &UIManager::right, &UIManager::none, nullptr);
    bind(board->Jump_Button.get(), &UIManager::Jump, nullptr, nullptr);
    clicked(board->Switch_Button.get(), &UIManager::Switch);
    clicked(board->dakaifenshen.get(), &UIManager::Dakaifenshen);
    clicked(board->guanbifenshen.get(), &UIManager::Guanbifenshen);
    clicked(board->Paihang_Button.get(), &UIManager::ShowPaihang);
    clicked(below(board->loadsavepointornot, "Yes"), &UIManager::Loadsavepoint);
    clicked(below(board->loadsavepointornot, "No"), &UIManager::DontLoadsavepoint);
}

void RoomButtons::onDestroy() {
    for (Binding& b : bindings_) {
        Button* button = b.button.get();
        if (!button) continue;
        // An id of 0 marks an event that was never bound.
        if (b.down) button->onPointerDown.removeListener(b.down);
        if (b.up) button->onPointerUp.removeListener(b.up);
        if (b.click) button->onClick.removeListener(b.click);
    }
}

}  // namespace hh
