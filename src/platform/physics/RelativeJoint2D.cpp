/*
 * Steers the connected body towards a set offset and angle from this one with a Box2D motor joint,
 * within a force and a torque limit. The setters for offsets, limits and correction store the
 * value and also pass it to a living joint, so tuning needs no rebuild. createJoint reads the same
 * fields, so values set while no joint exists take effect once one is built. Angles are degrees in
 * the fields and radians in Box2D.
 */
#include "RelativeJoint2D.h"

#include <algorithm>

#include "Rigidbody2D.h"
#include "detail/Box2D.h"
#include "detail/FieldAccess.h"

namespace hh {
namespace {

// The cast is unchecked; it holds because createJoint below makes nothing but motor joints.
b2MotorJoint* motorOf(b2Joint* j) {
    return static_cast<b2MotorJoint*>(j);
}

}  // namespace

void RelativeJoint2D::setLinearOffset(Vec2 offset) {
    if (offset.x == linearOffset_.x && offset.y == linearOffset_.y) return;
    linearOffset_ = offset;
    if (joint()) motorOf(joint())->SetLinearOffset(detail::toB2(offset));
}

void RelativeJoint2D::setAngularOffset(float degrees) {
    if (degrees == angularOffset_) return;
    angularOffset_ = degrees;
    if (joint()) motorOf(joint())->SetAngularOffset(degrees * kDegToRad);
}

// Needs a rebuild because offsets are measured only in createJoint. Switching it off keeps the
// last measured offsets as the target.
void RelativeJoint2D::setAutoConfigureOffset(bool on) {
    if (on == autoConfigureOffset_) return;
    autoConfigureOffset_ = on;
    recreate();
}

void RelativeJoint2D::setMaxForce(float force) {
    force = std::max(force, 0.0f);
    if (force == maxForce_) return;
    maxForce_ = force;
    if (joint()) motorOf(joint())->SetMaxForce(force);
}

void RelativeJoint2D::setMaxTorque(float torque) {
    torque = std::max(torque, 0.0f);
    if (torque == maxTorque_) return;
    maxTorque_ = torque;
    if (joint()) motorOf(joint())->SetMaxTorque(torque);
}

// Box2D asserts that the factor lies between 0 and 1, so 1.5 is stored as 1.
void RelativeJoint2D::setCorrectionScale(float scale) {
    scale = std::clamp(scale, 0.0f, 1.0f);
    if (scale == correctionScale_) return;
    correctionScale_ = scale;
    if (joint()) motorOf(joint())->SetCorrectionFactor(scale);
}

b2Joint* RelativeJoint2D::createJoint(b2World& world, b2Body& a, b2Body& b) {
    b2MotorJointDef def;
    def.Initialize(&a, &b);  // the offsets the bodies have now
    // Keeps the measured pose in the fields, so a body turned 0.5236 radians from this one is
    // stored as about 30 degrees. Otherwise the stored offsets replace the measured ones below,
    // and the joint pulls the bodies towards them.
    if (autoConfigureOffset_) {
        linearOffset_ = detail::fromB2(def.linearOffset);
        angularOffset_ = def.angularOffset * kRadToDeg;
    }
    def.linearOffset = detail::toB2(linearOffset_);
    def.angularOffset = angularOffset_ * kDegToRad;
    def.maxForce = maxForce_;
    def.maxTorque = maxTorque_;
    def.correctionFactor = correctionScale_;
    def.collideConnected = enableCollision();
    return world.CreateJoint(&def);
}

void RelativeJoint2D::visitFields(FieldVisitor& v) {
    using R = RelativeJoint2D;
    Joint2D::visitFields(v);
    detail::fieldVia(v, "linearOffset", linearOffset_, *this, &R::setLinearOffset);
    detail::fieldVia(v, "angularOffset", angularOffset_, *this, &R::setAngularOffset);
    detail::fieldVia(v, "autoConfigureOffset", autoConfigureOffset_, *this,
                     &R::setAutoConfigureOffset);
    detail::fieldVia(v, "maxForce", maxForce_, *this, &R::setMaxForce);
    detail::fieldVia(v, "maxTorque", maxTorque_, *this, &R::setMaxTorque);
    detail::fieldVia(v, "correctionScale", correctionScale_, *this, &R::setCorrectionScale);
}

}  // namespace hh
