/*
 * Holds two bodies together with a Box2D weld joint and tunes its springiness apart from the
 * build. The setters only store values clamped to 0 or more. refreshJoint, called at each sync
 * while the joint exists, passes them on when they differ from the last tuned pair, so a tuning
 * change needs no rebuild.
 */
#include "FixedJoint2D.h"

#include <algorithm>

#include "Rigidbody2D.h"
#include "detail/Box2D.h"
#include "detail/FieldAccess.h"

namespace hh {

void FixedJoint2D::setFrequency(float hertz) {
    hertz = std::max(hertz, 0.0f);
    if (hertz == frequency_) return;
    frequency_ = hertz;
}

void FixedJoint2D::setDampingRatio(float ratio) {
    ratio = std::max(ratio, 0.0f);
    if (ratio == dampingRatio_) return;
    dampingRatio_ = ratio;
}

b2Joint* FixedJoint2D::createJoint(b2World& world, b2Body& a, b2Body& b) {
    Vec2 localA, localB;
    prepareAnchors(a, b, localA, localB);
    b2WeldJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = detail::toB2(localA);
    def.localAnchorB = detail::toB2(localB);
    def.referenceAngle = b.GetAngle() - a.GetAngle();
    def.collideConnected = enableCollision();
    // A stored frequency is never below 0, so -1 cannot match it and the next refreshJoint tunes
    // the new joint even when the settings have not changed.
    tunedFrequency_ = -1;
    return world.CreateJoint(&def);
}

void FixedJoint2D::refreshJoint() {
    if (frequency_ == tunedFrequency_ && dampingRatio_ == tunedDamping_) return;
    tunedFrequency_ = frequency_;
    tunedDamping_ = dampingRatio_;
    auto* j = static_cast<b2WeldJoint*>(joint());
    float stiffness = 0, damping = 0;  // 0: rigid
    // At frequency 0 both values stay 0, so the damping ratio has no effect on a rigid hold.
    if (frequency_ > 0)
        b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(),
                           j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void FixedJoint2D::visitFields(FieldVisitor& v) {
    AnchoredJoint2D::visitFields(v);
    detail::fieldVia(v, "frequency", frequency_, *this, &FixedJoint2D::setFrequency);
    detail::fieldVia(v, "dampingRatio", dampingRatio_, *this, &FixedJoint2D::setDampingRatio);
}

}  // namespace hh
