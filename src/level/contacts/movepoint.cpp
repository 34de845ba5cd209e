/*
 * Moves an entering character to the target's position after clearing its hook and its speed. That
 * happens entirely within the trigger callback; the frame step matters only for a point that keeps
 * itself on the target's x.
 */
#include "movepoint.h"

#include "CharacterContact.h"
#include "character/model/PlayerController.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

void movepoint::visitFields(FieldVisitor& v) {
    v.field("targetpos", targetpos);
    v.field("tempPlayer", tempPlayer);
    v.field("Vertitalfollow", Vertitalfollow);
    v.field("Yunxufenshen", Yunxufenshen);
}

void movepoint::frameStep() {
    if (!Vertitalfollow || !targetpos) return;
    float x = targetpos->transform().position().x;
    Vec3 p = transform().position();
    // Only x follows the target; the point keeps its own y, and writes happen only on a change.
    if (p.x != x || p.z != 0) transform().setPosition(Vec3{x, p.y, 0});
}

void movepoint::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    PlayerController* pc = charactercontact::characterOf(other);
    if (!pc || !targetpos) return;
    tempPlayer = pc;
    // Without Yunxufenshen, only a character with IsBenti set goes on.
    if (!Yunxufenshen && !pc->IsBenti) return;
    // The held character's count must drop before the status is reset, because the status tells
    // whether anyone is held.
    if (pc->Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese)
        if (PlayerController* held = CharacterStatus::hookedCharacter(*pc))
            held->connectedmeamount -= 1;
    pc->Mygouzi_Status = Gouzi_Status::None;
    pc->Sunyi = true;
    pc->sunyichangeback();
    if (auto* rb = pc->gameObject().getComponent<Rigidbody2D>()) rb->setVelocity({});
    Vec2 to = targetpos->transform().position().xy();
    if (&other.gameObject() == &pc->gameObject())
        CharacterStatus::teleport(*pc, to);
    else
        other.transform().setPosition(to);
}

}  // namespace hh
