/*
 * Launches a ball leftward, holds its velocity in range on the host, and turns the first touch of
 * a player into a restart of the challenge above it.
 */
#include "CiQiu.h"

#include <algorithm>

#include "Duoqiu.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

void CiQiu::visitFields(FieldVisitor& v) {
    v.field("RB", RB);
}

void CiQiu::start() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    if (Rigidbody2D* rb = RB.get())
        rb->setVelocity({-kSpeedLimit, static_cast<float>(world().random().range(-7, 7))});
}

void CiQiu::frameStep() {
    Rigidbody2D* rb = RB.get();
    if (!rb || !roomstate::isMasterClient(world())) return;
    Vec2 v = rb->velocity();
    // Each axis is held separately: (9, -3) becomes (7, -3), so a diagonal speed can still reach
    // about 9.9.
    Vec2 held{std::clamp(v.x, -kSpeedLimit, kSpeedLimit),
              std::clamp(v.y, -kSpeedLimit, kSpeedLimit)};
    if (held.x != v.x || held.y != v.y) rb->setVelocity(held);
}

void CiQiu::onTriggerEnter(Collider2D& other) {
    if (done_ || !roomstate::isMasterClient(world()) || !other.gameObject().compareTag("Player"))
        return;
    // Only the host's copy hangs under its challenge.
    Duoqiu* challenge = gameObject().getComponentInParent<Duoqiu>();
    if (!challenge) return;
    // Set before the calls below, so a second contact before the ball is gone cannot restart the
    // challenge twice.
    done_ = true;
    challenge->changenumberback();
    roomstate::destroy(gameObject());
}

}  // namespace hh
