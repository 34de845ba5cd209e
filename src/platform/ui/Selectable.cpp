#include "Selectable.h"

namespace hh {

void Selectable::setInteractable(bool on) {
    interactable_ = on;
    if (!on) {
        for (int f : std::set<int>(fingers_)) pointerUp(f, {});
    }
}

void Selectable::pointerDown(int fingerId, Vec2) {
    fingers_.insert(fingerId);
}

void Selectable::pointerUp(int fingerId, Vec2) {
    fingers_.erase(fingerId);
}

// A widget hidden while held is let go, so a hold never sticks.
void Selectable::onDisable() {
    for (int f : std::set<int>(fingers_)) pointerUp(f, {});
}

}  // namespace hh
