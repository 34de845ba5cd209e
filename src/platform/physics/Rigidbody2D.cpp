/*
 * Settings are stored in fields and passed on to the Box2D body while one exists; velocity and
 * pose are read from that body, and from the fields or the transform without it. awake has the
 * engine create the body disabled, onEnable moves it to the transform's pose and switches it on,
 * and the release, from onDestroy or the destructor, saves the velocities back into the fields.
 * Changes that make Box2D reset its mass are followed by the engine's massChanged.
 */
#include "Rigidbody2D.h"

#include <algorithm>

#include "PhysicsWorld.h"
#include "detail/FieldAccess.h"
#include "detail/PhysicsEngine.h"

namespace hh {
Rigidbody2D::~Rigidbody2D() {
    // Normally released in onDestroy; here its object is being freed.
    if (engine_) engine_->releaseBody(*this, /*parentsAlive=*/false);
}

void Rigidbody2D::awake() {
    PhysicsWorld::of(world()).engine().addBody(*this);
}

void Rigidbody2D::onEnable() {
    if (!body_) return;
    engine_->teleport(*this);  // it may have been moved while inactive
    body_->SetEnabled(true);
}

void Rigidbody2D::onDisable() {
    if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    releaseBody();
}

// The engine clears engine_ when it lets go, so the destructor finds nothing to do after onDestroy
// has run.
void Rigidbody2D::releaseBody() {
    if (engine_) engine_->releaseBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    // An enum can carry a number outside its named values; such a type is dropped here, before
    // toB2 would turn it into dynamic.
    if (type != BodyType::Dynamic && type != BodyType::Kinematic && type != BodyType::Static)
        return;
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(detail::toB2(type));  // Box2D resets the mass: ours is applied at the next sync
    // After SetType, because applyMass skips a body that is not dynamic: a switch from Kinematic
    // to Dynamic gets mass_ here, a switch the other way leaves the mass alone.
    engine_->massChanged(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
    if (scale == gravityScale_) return;
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setMass(float mass) {
    // Clamped before the comparison, so setMass(0) followed by setMass(-5) stores 0.0001 once and
    // then does nothing. Box2D would take a mass of 0 or less as 1.
    mass = std::max(mass, 0.0001f);
    if (mass == mass_) return;
    mass_ = mass;
    if (engine_) engine_->massChanged(*this);
}

void Rigidbody2D::setDrag(float drag) {
    drag = std::max(drag, 0.0f);
    if (drag == drag_) return;
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    drag = std::max(drag, 0.0f);
    if (drag == angularDrag_) return;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setConstraints(int32_t flags) {
    flags &= kFreezeAll;
    if (flags == constraints_) return;
    // Box2D has a flag for rotation but none for a single axis of movement; the position bits are
    // read by the engine's holdFrozenAxes around each step.
    bool rotationChanged = (flags & kFreezeRotation) != (constraints_ & kFreezeRotation);
    constraints_ = flags;
    if (body_ && rotationChanged) {
        body_->SetFixedRotation((flags & kFreezeRotation) != 0);  // also resets the mass
        engine_->massChanged(*this);
    }
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    setConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

void Rigidbody2D::setContinuous(bool on) {
    if (on == continuous_) return;
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? detail::fromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    b2Vec2 current = body_->GetLinearVelocity();
    if (current.x == v.x && current.y == v.y) return;
    body_->SetLinearVelocity(detail::toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!body_) {
        angularVelocity_ = degreesPerSecond;
        return;
    }
    if (degreesPerSecond == angularVelocity()) return;
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    return body_ ? detail::fromB2(body_->GetPosition()) : transform().position().xy();
}

void Rigidbody2D::setPosition(Vec2 p) {
    Vec2 current = position();
    if (current.x == p.x && current.y == p.y) return;
    // The transform comes first: teleport takes the pose from it, and position() answers with the
    // new one straight away.
    transform().setPosition(p);
    if (engine_) engine_->teleport(*this);
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : transform().worldRotationRaw();
}

void Rigidbody2D::setRotation(float degrees) {
    if (degrees == rotation()) return;
    transform().setEulerZ(degrees);
    if (engine_) engine_->teleport(*this);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(detail::toB2(force), true);
    else
        body_->ApplyForceToCenter(detail::toB2(force), true);
}

void Rigidbody2D::addRelativeForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // Turns the vector without moving it: on a body rotated by 90 degrees, (1, 0) becomes (0, 1)
    // in the world.
    addForce(detail::fromB2(body_->GetWorldVector(detail::toB2(force))), mode);
}

void Rigidbody2D::visitFields(FieldVisitor& v) {
    using detail::fieldVia;
    using R = Rigidbody2D;
    fieldVia(v, "bodyType", bodyType_, *this, &R::setBodyType);
    fieldVia(v, "gravityScale", gravityScale_, *this, &R::setGravityScale);
    fieldVia(v, "mass", mass_, *this, &R::setMass);
    fieldVia(v, "drag", drag_, *this, &R::setDrag);
    fieldVia(v, "angularDrag", angularDrag_, *this, &R::setAngularDrag);
    fieldVia(v, "constraints", constraints_, *this, &R::setConstraints);
    fieldVia(v, "continuous", continuous_, *this, &R::setContinuous);
    // Through the getter: while a body exists velocity_ is stale, and passing it to the setter
    // would overwrite the real motion.
    fieldVia(v, "velocity", velocity(), *this, &R::setVelocity);
    fieldVia(v, "angularVelocity", angularVelocity(), *this, &R::setAngularVelocity);
}

}  // namespace hh
