#pragma once

#include "platform/core/Component.h"

namespace hh {

// A ghost summoned by an unlit torch: it chases characters within 8 units and vanishes in
// light (on every copy; its owner removes it a second later). It lives 10 s at most.
class ghost : public Component {
    HH_COMPONENT(ghost)
  public:
    void start() override;
    void frameStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    int layer = 0;
    Ref<GameObject> smoke;
    bool vanishing = false;

    static constexpr float kLife = 10;

  private:
    void goAway();
};

}  // namespace hh
