/*
 * Binds five remote call names on the character's network view to the matching methods of the
 * torch below it.
 */
#include "TorchCalls.h"

#include "huoba.h"
#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void TorchCalls::awake() {
    auto* view = gameObject().getComponent<NetworkView>();
    // The true argument includes inactive children, which a hidden torch needs.
    huoba* torch = gameObject().getComponentInChildren<huoba>(true);
    if (!view || !torch) return;
    // The handlers hold a Ref and look it up at each call, so a call that comes after the torch is
    // gone does nothing.
    Ref<huoba> ref = torch;
    auto forward = [ref](void (huoba::*call)()) {
        return [ref, call] {
            if (huoba* t = ref.get()) (t->*call)();
        };
    };
    view->handle(huoba::kStartFire, forward(&huoba::startfire));
    view->handle(huoba::kStopFire, forward(&huoba::stopfire));
    view->handle(huoba::kFireStatus1, forward(&huoba::firestatus1));
    view->handle(huoba::kFireStatus2, forward(&huoba::firestatus2));
    view->handle(huoba::kFireStatus3, forward(&huoba::firestatus3));
}

}  // namespace hh
