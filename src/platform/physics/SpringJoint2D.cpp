/*
 * Builds a Box2D distance joint and tunes it as a spring. createJoint fixes the anchors and the
 * length; refreshJoint, which the engine calls on each sync while the joint exists, turns
 * frequency and damping ratio into stiffness for the current masses and skips the work when
 * nothing it compares has changed. The setters store values for it to pick up, while switching
 * autoConfigureDistance asks for a new joint.
 */
#include "SpringJoint2D.h"

#include <algorithm>
#include <cfloat>

#include "Rigidbody2D.h"
#include "detail/Box2D.h"
#include "detail/FieldAccess.h"

namespace hh {

// refreshJoint does not compare the distance, so the change is announced through tunedFrequency_:
// -1 matches no frequency, as setFrequency clamps to 0 or more.
void SpringJoint2D::setDistance(float distance) {
    distance = std::max(distance, 0.0f);
    if (distance == distance_) return;
    distance_ = distance;
    tunedFrequency_ = -1;  // retune at the next sync
}

void SpringJoint2D::setAutoConfigureDistance(bool on) {
    if (on == autoConfigureDistance_) return;
    autoConfigureDistance_ = on;
    recreate();
}

void SpringJoint2D::setFrequency(float hertz) {
    hertz = std::max(hertz, 0.0f);
    if (hertz == frequency_) return;
    frequency_ = hertz;
}

void SpringJoint2D::setDampingRatio(float ratio) {
    ratio = std::max(ratio, 0.0f);
    if (ratio == dampingRatio_) return;
    dampingRatio_ = ratio;
}

float SpringJoint2D::appliedStiffness() const {
    auto* j = static_cast<b2DistanceJoint*>(joint());
    return j ? j->GetStiffness() : 0.0f;
}

b2Joint* SpringJoint2D::createJoint(b2World& world, b2Body& a, b2Body& b) {
    Vec2 localA, localB;
    prepareAnchors(a, b, localA, localB);
    // Overwrites a distance set earlier: anchors at (0, 0) and (3, 4) make it 5.
    if (autoConfigureDistance_) {
        b2Vec2 pa = a.GetWorldPoint(detail::toB2(localA));
        b2Vec2 pb = b.GetWorldPoint(detail::toB2(localB));
        distance_ = b2Distance(pa, pb);
    }
    b2DistanceJointDef def;
    def.bodyA = &a;
    def.bodyB = &b;
    def.localAnchorA = detail::toB2(localA);
    def.localAnchorB = detail::toB2(localB);
    def.length = distance_;
    def.collideConnected = enableCollision();
    tunedFrequency_ = -1;
    return world.CreateJoint(&def);
}

void SpringJoint2D::refreshJoint() {
    auto* j = static_cast<b2DistanceJoint*>(joint());
    // Masses count because the same frequency needs another stiffness for another mass; the engine
    // applies queued masses before it syncs joints.
    float massA = j->GetBodyA()->GetMass(), massB = j->GetBodyB()->GetMass();
    if (frequency_ == tunedFrequency_ && dampingRatio_ == tunedDamping_ && massA == tunedMassA_ &&
        massB == tunedMassB_)
        return;
    tunedFrequency_ = frequency_;
    tunedDamping_ = dampingRatio_;
    tunedMassA_ = massA;
    tunedMassB_ = massB;
    j->SetLength(distance_);
    if (frequency_ <= 0) {
        // No spring: the distance is held rigidly (Box2D treats equal limits as a rod).
        j->SetMinLength(distance_);
        j->SetMaxLength(distance_);
        j->SetStiffness(0);
        j->SetDamping(0);
        return;
    }
    // Limits apart, or Box2D ignores the stiffness.
    j->SetMinLength(0);
    j->SetMaxLength(FLT_MAX);
    float stiffness, damping;
    // Two masses of 1 act as 0.5 together, so 1 Hz gives 0.5 * 6.283 squared, about 19.7 N/m; with
    // a mass of 0 on one side the other's mass is used alone.
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void SpringJoint2D::visitFields(FieldVisitor& v) {
    using S = SpringJoint2D;
    AnchoredJoint2D::visitFields(v);
    detail::fieldVia(v, "distance", distance_, *this, &S::setDistance);
    detail::fieldVia(v, "autoConfigureDistance", autoConfigureDistance_, *this,
                     &S::setAutoConfigureDistance);
    detail::fieldVia(v, "frequency", frequency_, *this, &S::setFrequency);
    detail::fieldVia(v, "dampingRatio", dampingRatio_, *this, &S::setDampingRatio);
}

}  // namespace hh
