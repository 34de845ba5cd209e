#pragma once

#include "Joint2D.h"

namespace hh {

// A spring of rest length `distance` between the anchors. Frequency (Hz) and damping ratio set the
// stiffness, recomputed whenever they or the masses change. A frequency of 0 or less holds the
// distance rigidly.
class SpringJoint2D final : public AnchoredJoint2D {
    HH_COMPONENT(SpringJoint2D)

  public:
    float distance() const { return distance_; }
    void setDistance(float distance);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void setAutoConfigureDistance(bool on);
    float frequency() const { return frequency_; }
    void setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float ratio);

    // The stiffness the joint works with now (N/m); 0 when rigid or inactive.
    float appliedStiffness() const;

    void visitFields(FieldVisitor& v) override;

  protected:
    b2Joint* createJoint(b2World& world, b2Body& a, b2Body& b) override;
    void refreshJoint() override;

  private:
    void applySpring();

    float distance_ = 1;
    bool autoConfigureDistance_ = false;
    float frequency_ = 1;
    float dampingRatio_ = 0;
    // What the Box2D joint was last tuned for.
    float tunedFrequency_ = -1, tunedDamping_ = -1, tunedMassA_ = -1, tunedMassB_ = -1;
};

}  // namespace hh
