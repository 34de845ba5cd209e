#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

// A lantern that fire or a torch lights; it goes dark again 30 s later. Like fire sources it is
// not networked and keeps the moment it was lit as a room property named after it.
class Denglong : public Component {
    HH_COMPONENT(Denglong)
  public:
    void onEnable() override;
    void onTriggerEnter(Collider2D& other) override;
    void onApplicationPause(bool paused) override;
    void visitFields(FieldVisitor& v) override;

    void Dianliang();
    void FireAgain();
    void Firecover(float time);
    void UpdateFire();

    bool lit() const;

    Ref<GameObject> light;
    float RecoverTime = 0;

  private:
    Collider2D* zone() const;
};

}  // namespace hh
