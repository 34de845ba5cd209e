#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;
class SpriteRenderer;

// A flying pest: flies about for 2 s out of every 8, chases characters within 8 units, stops
// dead in light and is driven off by a cross. Run by its owner; its facing travels as calls.
class Deadfly : public Component {
    HH_COMPONENT(Deadfly)
  public:
    void awake() override;
    void start() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerStay(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    void changeto1();
    void changeto2();

    int layer = 0;
    Ref<Rigidbody2D> RB;
    bool moveable = true;
    bool randomwalk = false;
    int speed = 2;
    std::string sprite1, sprite2;  // facing left, facing right
    Ref<SpriteRenderer> My_SR;
    Vec2 walkdirection;
    bool quzhu = false;

  private:
    void startFlight();
    void faceTowards(bool right);
};

}  // namespace hh
