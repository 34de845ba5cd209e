/*
 * Dresses a dead body from its owner's character once at start, then reacts to hammer hits. Both
 * paths read the RoomObj on the same object: start takes the owner number from it to find the main
 * body, and the trigger takes its ownership and body flags.
 */
#include "DeadBodyLook.h"

#include "CharacterContact.h"
#include "character/model/MainBodies.h"
#include "character/model/PlayerController.h"
#include "level/objects/RoomObj.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// The source is a sprite or, for the drowning gauge, an image.
void copySprite(GameObject* from, GameObject* to) {
    // Either end may be null, which makes the call do nothing, so callers pass childOf results
    // unchecked. A source without a picture leaves the target's own picture in place.
    auto* target = to ? to->getComponent<SpriteRenderer>() : nullptr;
    if (!from || !target) return;
    std::shared_ptr<Sprite> picture;
    if (auto* sprite = from->getComponent<SpriteRenderer>())
        picture = sprite->sprite();
    else if (auto* image = from->getComponent<UiImage>())
        picture = image->sprite();
    if (picture) target->setSprite(picture);
}

// A null parent gives null, so lookups chain: when child 1 is missing, asking for its child 0 is
// harmless too.
GameObject* childOf(GameObject* o, int index) {
    if (!o || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

}  // namespace

PlayerController* DeadBodyLook::ownersMainBody() const {
    auto* ro = gameObject().getComponent<RoomObj>();
    return ro ? mainBodyOf(UIManager::Instance(world()), ro->OwnID) : nullptr;
}

void DeadBodyLook::start() {
    auto* ro = gameObject().getComponent<RoomObj>();
    PlayerController* pc = ownersMainBody();
    if (!ro || !pc) return;
    GameObject* self = &gameObject();
    copySprite(pc->DrunkCharacter.get(), self);
    copySprite(pc->DrunkCharacter.get(), childOf(self, 0));
    GameObject* hammer = childOf(self, 1);
    copySprite(pc->HammerAnimation.get(), hammer);
    copySprite(pc->HammerAnimation.get(), childOf(hammer, 0));
    // The character's scale carries its sign, so a negative x mirrors the body as well.
    if (!ro->ownedHere()) transform().setLocalScale(pc->transform().localScale());
}

void DeadBodyLook::onTriggerEnter(Collider2D& other) {
    auto* ro = gameObject().getComponent<RoomObj>();
    if (!ro || !ro->ownedHere() || !other.gameObject().compareTag("Hammer")) return;
    if (!ro->personalobj || !ro->deadbody || !ro->character) return;
    Rigidbody2D* own = ro->myrid.get();
    Rigidbody2D* hitter = other.attachedRigidbody();
    if (!own || !hitter) return;
    Vec2 d = own->position() - hitter->position();
    // Coinciding centres have no direction to normalize, so the push becomes zero.
    Vec2 dir = d.magnitude() <= 0.00001f ? Vec2{} : d.normalized();
    // With power 10, a hitter at (0, 0) and the body at (2, 0), the impulse is (10, 0).
    own->addForce(dir * static_cast<float>(charactercontact::hammerPowerOf(other)),
                  ForceMode2D::Impulse);
}

}  // namespace hh
