#include "character/net/BodyReplicationView.h"

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

Rigidbody2D* BodyReplicationView::body() const {
    return gameObject().getComponent<Rigidbody2D>();
}

bool BodyReplicationView::isRemoteCopy() const {
    auto* character = gameObject().getComponent<PlayerController>();
    if (!character) return false;
    CharacterPlatform& p = character->platform();
    return p.connected() && !p.isMine();
}

void BodyReplicationView::start() {
    // A state may already have been read between the object's creation and its start.
    if (hasReceived) return;
    receivedPosition = {};
    velocitytongbu = {};
}

void BodyReplicationView::fixedStep() {
    Rigidbody2D* rb = body();
    if (!rb || !isRemoteCopy()) return;
    // Until the owner's first state arrives there is nothing to follow.
    if (TongBu && hasReceived) {
        Vec2 p = rb->position();
        rb->setPosition(p + (receivedPosition - p) * kFollowFraction);
    }
    count += 1;
    if (count >= kIdleSteps && !rb->isKinematic()) rb->setBodyType(BodyType::Kinematic);
}

void BodyReplicationView::write(net::StreamWriter& out) const {
    Rigidbody2D* rb = body();
    Vec2 p = rb ? rb->position() : transform().position().xy();
    out.writeCenti(net::Float2{p.x, p.y});
    if (synchronizeVelocity) {
        Vec2 v = rb ? rb->velocity() : Vec2{};
        out.writeCenti(net::Float2{v.x, v.y});
    }
    if (synchronizeAngularVelocity) out.write(rb ? rb->angularVelocity() : 0.0f);
}

void BodyReplicationView::read(net::StreamReader& in) {
    auto p = in.readVec2();
    receivedPosition = {p.x, p.y};
    hasReceived = true;
    count = 0;
    Rigidbody2D* rb = body();
    if (rb && rb->isKinematic()) rb->setBodyType(BodyType::Dynamic);  // a silent owner is back
    if (rb && teleportEnabled && TongBu &&
        Vec2::distance(rb->position(), receivedPosition) > teleportIfDistanceGreaterThan)
        rb->setPosition(receivedPosition);
    if (synchronizeVelocity) {
        auto v = in.readVec2();
        velocitytongbu = {v.x, v.y};
        if (rb && TongBu) rb->setVelocity(velocitytongbu);
    }
    if (synchronizeAngularVelocity) {
        anglevelocitytongbu = in.readFloat();
        if (rb && TongBu) rb->setAngularVelocity(anglevelocitytongbu);
    }
}

void BodyReplicationView::visitFields(FieldVisitor& v) {
    v.field("synchronizeVelocity", synchronizeVelocity);
    v.field("synchronizeAngularVelocity", synchronizeAngularVelocity);
    v.field("teleportEnabled", teleportEnabled);
    v.field("teleportIfDistanceGreaterThan", teleportIfDistanceGreaterThan);
    v.field("count", count);
    v.field("TongBu", TongBu);
    v.field("velocitytongbu", velocitytongbu);
    v.field("anglevelocitytongbu", anglevelocitytongbu);
    v.field("receivedPosition", receivedPosition);
}

}  // namespace hh
