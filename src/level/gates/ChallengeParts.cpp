/*
 * Helpers for challenges that count down, show objects and launch projectiles. References may be
 * empty: the display helpers then do nothing, while the lookups log a warning and return null,
 * which callers must check.
 */
#include "ChallengeParts.h"

#include <string>

#include "fourplayerstostart.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"

namespace hh::challengeparts {

NetworkView* identity(Component& challenge) {
    NetworkView* view = challenge.gameObject().getComponent<NetworkView>();
    if (!view)
        challenge.world().log().warning(challenge.gameObject().name() +
                                        ": a challenge needs a network identity");
    return view;
}

void showNumber(const Ref<TextMesh>& text, int number) {
    TextMesh* t = text.get();
    if (!t) return;
    t->setText(std::to_string(number));
    t->gameObject().setActive(true);
}

// Unlike the fire helper of the same name, this calls setActive even when the state already
// matches.
void setShown(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

bool shown(const Ref<GameObject>& object) {
    GameObject* o = object.get();
    return o && o->activeSelf();
}

fourplayerstostart* gateAbove(Component& challenge) {
    auto* gate = challenge.gameObject().getComponentInParent<fourplayerstostart>();
    if (!gate)
        challenge.world().log().warning(challenge.gameObject().name() +
                                        ": no player-count gate above this challenge");
    return gate;
}

GameObject* launch(Component& challenge, const std::string& templateName,
                   const Ref<GameObject>& at) {
    GameObject* muzzle = at.get();
    // With no muzzle assigned, the shot starts at the challenge's own position.
    Vec3 from = muzzle ? muzzle->transform().position() : challenge.transform().position();
    GameObject* shot = roomstate::create(challenge.world(), templateName, from, 0, true);
    if (!shot) {
        challenge.world().log().warning(challenge.gameObject().name() + ": the template \"" +
                                        templateName + "\" could not be created");
        return nullptr;
    }
    // The shot finds its challenge by searching its parents, so it must be attached here. The true
    // argument keeps its world position.
    shot->transform().setParent(&challenge.transform(), true);
    return shot;
}

}  // namespace hh::challengeparts
