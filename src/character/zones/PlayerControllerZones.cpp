// The four ways the physics engine reports zones and contacts to the character.
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/zones/ZoneReactions.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace hh {
namespace {

enum class ZoneEvent { Enter, Stay, Exit };

// Reactions belong to the client that owns the character: the others see their effects in the
// state stream and the remote calls. A remote copy only slows its own display in "ZiDan".
void react(PlayerController& pc, Collider2D& zone, ZoneEvent event) {
    CharacterPlatform& p = pc.platform();
    const std::string& tag = zone.gameObject().tag();
    if (!p.isMine() && tag == "ZiDan") {
        if (event == ZoneEvent::Enter) zones::remoteSlowMotionEnter(pc);
        if (event == ZoneEvent::Exit) zones::remoteSlowMotionExit(pc);
    }
    if (p.connected() && !p.isMine()) return;
    const zones::ZoneRow* row = zones::findZoneRow(tag);
    if (!row) return;
    zones::Reaction reaction = event == ZoneEvent::Enter  ? row->enter
                               : event == ZoneEvent::Stay ? row->stay
                                                          : row->exit;
    if (reaction) reaction(pc, zone);
}

bool taggedDead(const Collision2D& c) {
    return (c.collider && c.collider->gameObject().compareTag("Dead")) ||
           (c.gameObject && c.gameObject->compareTag("Dead"));
}

}  // namespace

void PlayerController::onTriggerEnter(Collider2D& other) {
    if (activated()) react(*this, other, ZoneEvent::Enter);
}

void PlayerController::onTriggerStay(Collider2D& other) {
    if (activated()) react(*this, other, ZoneEvent::Stay);
}

void PlayerController::onTriggerExit(Collider2D& other) {
    if (activated()) react(*this, other, ZoneEvent::Exit);
}

void PlayerController::onCollisionEnter(const Collision2D& collision) {
    // Dead solids (thorns, cacti) kill on whichever copy the contact is reported for.
    if (!activated() || !taggedDead(collision) || My_Character == Player_Status::Ice) return;
    deathSteps(true);
    endSlowMotion();
}

}  // namespace hh
