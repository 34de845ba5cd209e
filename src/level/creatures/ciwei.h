#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animator;
class Rigidbody2D;

// A hedgehog: walks for 2 s out of every 8 and chases the first character within 5 units that
// has fewer than 30 thorns showing. Run by its owner.
class ciwei : public Component {
    HH_COMPONENT(ciwei)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    int layer = 0;
    Ref<Animator> myani;
    Ref<Rigidbody2D> RB;
    bool randomwalk = false;
    int speed = 6;
    bool zhui = false;

    static constexpr int kThornLimit = 30;

  private:
    void startWalk();
    void setIdle(bool idle);
};

}  // namespace hh
