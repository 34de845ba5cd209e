/*
 * Keeps a joint's settings and marks when its Box2D joint has to be built again. Awake registers
 * the joint with the engine of its world, enabling makes it live and dirty, and disabling releases
 * the Box2D joint while the settings stay. Setters that change a value only set the dirty flag, so
 * several changes between two syncs share one rebuild. Anchored joints also remember the
 * body-local points they were built with, to notice later that an anchor has shifted.
 */
#include "Joint2D.h"

#include "PhysicsWorld.h"
#include "Rigidbody2D.h"
#include "detail/FieldAccess.h"
#include "detail/PhysicsEngine.h"

namespace hh {
namespace {

// Anchors that moved less than this (metres, body frame) need no rebuild.
constexpr float kAnchorTolerance = 1e-5f;

}  // namespace

// engine_ is null in a joint that was never registered, which then has no engine to leave.
Joint2D::~Joint2D() {
    if (engine_) engine_->removeJoint(*this);
}

void Joint2D::awake() {
    PhysicsWorld::of(world()).engine().addJoint(*this);
}

void Joint2D::onEnable() {
    live_ = true;
    recreate();
}

void Joint2D::onDisable() {
    live_ = false;
    releaseJoint();
}

void Joint2D::onDestroy() {
    if (engine_) engine_->removeJoint(*this);
}

void Joint2D::releaseJoint() {
    if (engine_) engine_->releaseJoint(*this);
}

void Joint2D::recreate() {
    dirty_ = true;
}

void Joint2D::setConnectedBody(Rigidbody2D* body) {
    if (connectedBody_.get() == body) return;
    connectedBody_ = body;
    recreate();
}

void Joint2D::setEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    recreate();
}

void Joint2D::visitFields(FieldVisitor& v) {
    // The member itself: content readers resolve references after the whole tree exists, and
    // a changed body is noticed at the next sync.
    v.field("connectedBody", connectedBody_);
    detail::fieldVia(v, "enableCollision", enableCollision_, *this, &Joint2D::setEnableCollision);
}

void AnchoredJoint2D::setAnchor(Vec2 anchor) {
    if (anchor.x == anchor_.x && anchor.y == anchor_.y) return;
    anchor_ = anchor;
    recreate();
}

void AnchoredJoint2D::setConnectedAnchor(Vec2 anchor) {
    if (anchor.x == connectedAnchor_.x && anchor.y == connectedAnchor_.y) return;
    connectedAnchor_ = anchor;
    recreate();
}

void AnchoredJoint2D::setAutoConfigureConnectedAnchor(bool on) {
    if (on == autoConfigureConnectedAnchor_) return;
    autoConfigureConnectedAnchor_ = on;
    recreate();
}

// Takes both anchors through world space into body space, because the object's scale is not part
// of the body's frame. The connected body must exist. When auto-configuring, anchor (1, 0) on an
// unturned, unscaled object at (2, 0) lies at world (3, 0), so a like object at (5, 0) gets
// connected anchor (-2, 0).
void AnchoredJoint2D::prepareAnchors(b2Body& a, b2Body& b, Vec2& localA, Vec2& localB) {
    Vec2 worldA = transform().transformPoint(anchor_);
    localA = detail::fromB2(a.GetLocalPoint(detail::toB2(worldA)));
    Transform& other = connectedBody()->transform();
    // Writes the field directly, since setConnectedAnchor would mark the joint dirty again in the
    // middle of its own build.
    if (autoConfigureConnectedAnchor_) connectedAnchor_ = other.inverseTransformPoint(worldA);
    localB = detail::fromB2(b.GetLocalPoint(detail::toB2(other.transformPoint(connectedAnchor_))));
    builtLocalA_ = localA;
    builtLocalB_ = localB;
}

// Repeats the conversion of prepareAnchors with the present transforms. Object and body moving
// together leave the local points unchanged, but mirroring the object turns a local (1, 0) into
// (-1, 0), far beyond the tolerance.
bool AnchoredJoint2D::anchorsMoved() const {
    b2Joint* j = joint();
    Rigidbody2D* other = connectedBody();
    if (!j || !other) return false;
    Vec2 localA = detail::fromB2(
        j->GetBodyA()->GetLocalPoint(detail::toB2(transform().transformPoint(anchor_))));
    Vec2 localB = detail::fromB2(j->GetBodyB()->GetLocalPoint(
        detail::toB2(other->transform().transformPoint(connectedAnchor_))));
    auto far = [](Vec2 p, Vec2 q) {
        return std::fabs(p.x - q.x) > kAnchorTolerance || std::fabs(p.y - q.y) > kAnchorTolerance;
    };
    return far(localA, builtLocalA_) || far(localB, builtLocalB_);
}

void AnchoredJoint2D::visitFields(FieldVisitor& v) {
    using A = AnchoredJoint2D;
    Joint2D::visitFields(v);
    detail::fieldVia(v, "anchor", anchor_, *this, &A::setAnchor);
    detail::fieldVia(v, "connectedAnchor", connectedAnchor_, *this, &A::setConnectedAnchor);
    detail::fieldVia(v, "autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_, *this,
                     &A::setAutoConfigureConnectedAnchor);
}

}  // namespace hh
