/*
 * Carries a body's motion from its owner to the other copies. writeStream() sends position,
 * rotation and both velocities; readStream() stores them as the target, and fixedStep() steers a
 * remote copy towards it. Between packets the target itself moves on at the received velocities.
 * Writer and reader must keep the same order of values, as nothing in the stream names them.
 */
#include "RigidbodySyncView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {
namespace {

// Shortest signed turn in degrees, within −180 to 180: from 350 to 10 the difference −340 becomes
// 20, so the body doesn't spin the long way round.
float angleGap(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace

void RigidbodySyncView::visitFields(FieldVisitor& v) {
    v.field("teleportDistance", teleportDistance);
    v.field("follow", follow);
    v.field("receivedPosition", receivedPosition);
    v.field("receivedRotation", receivedRotation);
    v.field("receivedVelocity", receivedVelocity);
    v.field("hasReceived", hasReceived);
}

Rigidbody2D* RigidbodySyncView::body() const {
    return gameObject().getComponent<Rigidbody2D>();
}

// An object without a NetworkView counts as local, so fixedStep() leaves it alone.
bool RigidbodySyncView::remoteCopy() const {
    auto* view = gameObject().getComponent<NetworkView>();
    return view && !view->isMine();
}

void RigidbodySyncView::writeStream(net::StreamWriter& writer) {
    Rigidbody2D* rb = body();
    // Without a body the transform and zero velocities stand in, so the stream has the same layout
    // either way.
    Vec2 p = rb ? rb->position() : transform().position().xy();
    float r = rb ? rb->rotation() : transform().eulerZ();
    Vec2 v = rb ? rb->velocity() : Vec2{};
    float w = rb ? rb->angularVelocity() : 0;
    writer.write(net::Float2{p.x, p.y});
    writer.write(r);
    writer.write(net::Float2{v.x, v.y});
    writer.write(w);
}

void RigidbodySyncView::readStream(net::StreamReader& reader) {
    net::Float2 p = reader.readVec2();
    float r = reader.readFloat();
    net::Float2 v = reader.readVec2();
    float w = reader.readFloat();
    // Checked only after all six values are read, so the stream is used up in full; one NaN or
    // infinity drops the packet and the last good target stays.
    for (float f : {p.x, p.y, r, v.x, v.y, w})
        if (!std::isfinite(f)) return;
    receivedPosition = {p.x, p.y};
    receivedRotation = r;
    receivedVelocity = {v.x, v.y};
    receivedAngularVelocity = w;
    hasReceived = true;
    fresh_ = true;
}

void RigidbodySyncView::fixedStep() {
    if (!enabled() || !hasReceived || !remoteCopy()) return;
    Rigidbody2D* rb = body();
    float dt = world().time().fixedDeltaTime();
    // The first step after a packet uses its values as they came; later steps advance them. At
    // velocity 5 and a step of 0.02 s the target moves 0.1.
    if (!fresh_) {
        receivedPosition += receivedVelocity * dt;
        receivedRotation += receivedAngularVelocity * dt;
    }
    fresh_ = false;
    if (!rb) {
        transform().setPosition(receivedPosition);
        transform().setEulerZ(receivedRotation);
        return;
    }
    Vec2 here = rb->position();
    Vec2 gap = receivedPosition - here;
    // Beyond teleportDistance the body jumps to the target. Nearer, it closes the share `follow`
    // of the gap each step: with 0.25, a gap of 2 moves it 0.5.
    if (gap.sqrMagnitude() > teleportDistance * teleportDistance) {
        rb->setPosition(receivedPosition);
        rb->setRotation(receivedRotation);
    } else {
        rb->setPosition(here + gap * follow);
        rb->setRotation(rb->rotation() + angleGap(rb->rotation(), receivedRotation) * follow);
    }
    // Set in both cases, so that the physics step carries the body along with the owner's motion
    // between corrections.
    rb->setVelocity(receivedVelocity);
    rb->setAngularVelocity(receivedAngularVelocity);
}

}  // namespace hh
