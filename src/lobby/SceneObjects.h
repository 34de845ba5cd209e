#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

// Showing and hiding the login scene's wired objects, which may be missing from a scene.
inline void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

inline bool isActive(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g && g->activeSelf();
}

}  // namespace hh
