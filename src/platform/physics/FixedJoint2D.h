#pragma once

#include "Joint2D.h"

namespace hh {

// Holds the connected body at the pose it had relative to this body when the joint was built.
// A frequency above 0 makes the hold springy.
class FixedJoint2D final : public AnchoredJoint2D {
    HH_COMPONENT(FixedJoint2D)

  public:
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    void visitFields(FieldVisitor& v) override;

  protected:
    b2Joint* createJoint(b2World& world, b2Body& a, b2Body& b) override;
    void refreshJoint() override;

  private:
    float frequency_ = 0;
    float dampingRatio_ = 0;
    float tunedFrequency_ = -1, tunedDamping_ = -1;
};

}  // namespace hh
