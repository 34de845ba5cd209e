#pragma once

#include "platform/core/Component.h"

namespace hh {

class Animator;
class GameObject;

// Small pieces the fire objects share.
namespace flameparts {

// Shows or hides an object, only when that changes something.
void setShown(GameObject* object, bool shown);
bool shown(const GameObject* object);
// Enables or disables a component, only when that changes something.
void setOn(Component* component, bool on);
// Shows the smoke puff's object and plays its "smoke" state from the start.
void puff(Animator* smoke);
// The burning object's stamp is younger than this: it is still out (or still lit).
inline constexpr int kRecoverMs = 30'000;
inline constexpr float kRecoverSeconds = 30;

}  // namespace flameparts
}  // namespace hh
