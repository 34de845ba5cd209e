/*
 * Finds the character behind a touched object or collider by searching up its parents, and reads
 * hammer strength or stamps room info through it.
 */
#include "CharacterContact.h"

#include "character/model/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::charactercontact {

PlayerController* characterOf(const GameObject& object) {
    return object.getComponentInParent<PlayerController>();
}

PlayerController* characterOf(const Collider2D& collider) {
    return characterOf(collider.gameObject());
}

void stampBy(PlayerController* character, const std::string& key) {
    if (character) character->ChangeRoomInfo(key);
}

// Prefers the character on the hammer's rigid body, then one among its parents; with neither the
// power is 10.
int hammerPowerOf(const Collider2D& hammer) {
    Rigidbody2D* rb = hammer.attachedRigidbody();
    PlayerController* pc = rb ? rb->gameObject().getComponent<PlayerController>() : nullptr;
    if (!pc) pc = characterOf(hammer);
    return pc ? pc->Hammerpower : 10;
}

}  // namespace hh::charactercontact
