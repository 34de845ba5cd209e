#pragma once

#include "Joint2D.h"
#include "platform/core/Math.h"

namespace hh {

// Drives the connected body towards a pose relative to this body: `linearOffset` in this body's
// frame, `angularOffset` in degrees, limited by maxForce and maxTorque. With autoConfigureOffset
// the offsets are taken from the bodies' poses each time the joint is built.
class RelativeJoint2D final : public Joint2D {
    HH_COMPONENT(RelativeJoint2D)

  public:
    Vec2 linearOffset() const { return linearOffset_; }
    void setLinearOffset(Vec2 offset);
    float angularOffset() const { return angularOffset_; }
    void setAngularOffset(float degrees);
    bool autoConfigureOffset() const { return autoConfigureOffset_; }
    void setAutoConfigureOffset(bool on);
    float maxForce() const { return maxForce_; }
    void setMaxForce(float force);
    float maxTorque() const { return maxTorque_; }
    void setMaxTorque(float torque);
    float correctionScale() const { return correctionScale_; }
    void setCorrectionScale(float scale);

    void visitFields(FieldVisitor& v) override;

  protected:
    b2Joint* createJoint(b2World& world, b2Body& a, b2Body& b) override;

  private:
    Vec2 linearOffset_;
    float angularOffset_ = 0;
    bool autoConfigureOffset_ = true;
    float maxForce_ = 10000;
    float maxTorque_ = 10000;
    float correctionScale_ = 0.3f;
};

}  // namespace hh
