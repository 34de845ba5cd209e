/*
 * Slides the projectile towards −x by speed times frame time, while the host turns its first hit
 * on a "Player" or "End" collider into one report to the parent ShootBullet and then destroys it.
 */
#include "bullet.h"

#include "ShootBullet.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"

namespace hh {

void bullet::visitFields(FieldVisitor& v) {
    v.field("speed", speed);
}

void bullet::frameStep() {
    Vec3 at = transform().position();
    at.x -= speed * world().time().deltaTime();
    transform().setPosition(at);
}

void bullet::onTriggerEnter(Collider2D& other) {
    if (done_ || !roomstate::isMasterClient(world())) return;
    bool touched = other.gameObject().compareTag("Player");
    if (!touched && !other.gameObject().compareTag("End")) return;
    // Only the host's copy hangs under its challenge.
    ShootBullet* challenge = gameObject().getComponentInParent<ShootBullet>();
    if (!challenge) return;
    // Set before reporting, so a second overlap, say a character standing at the lane's end, can't
    // change the count twice.
    done_ = true;
    if (touched)
        challenge->changenumberback();
    else
        challenge->changenumber();
    roomstate::destroy(gameObject());
}

}  // namespace hh
