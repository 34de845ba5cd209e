#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;

// A body that floats on water zones ("Shui" still, "Shui2" current to the right, "Shui3" to the
// left): under the surface its gravity turns upward in proportion to the depth, so it bobs
// about the surface; currents push it along. Every player's copy does this by itself.
class FloatingOBJ : public Component {
    HH_COMPONENT(FloatingOBJ)
  public:
    void start() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    Ref<Rigidbody2D> My_RB;
    float Force_Power = 100;
    float WaterLine = 0;
    float GravityScale = 4;
    int VertialLine = 1;
    bool Inwater1 = false, Inwater2 = false, Inwater3 = false;
    float FloatPower = 1;

  private:
    static int waterKind(const Collider2D& zone);  // 1..3, 0 for other zones
    void takeWaterLine(const Collider2D& zone);
};

}  // namespace hh
