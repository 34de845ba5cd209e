#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Animator;
class AudioSource;

// A burning spot that a character's water or deep water puts out; it burns again 30 s later.
// Not networked: every copy reacts to what it sees, and the moment it went out is kept as a
// room property named after it, so a later player (or one whose app was paused) sees the same.
class Fire_Control : public Component {
    HH_COMPONENT(Fire_Control)
  public:
    void onEnable() override;
    void onTriggerEnter(Collider2D& other) override;
    void onApplicationPause(bool paused) override;
    void visitFields(FieldVisitor& v) override;

    void FireOff();
    void FireAgain();
    void Firecover(float time);
    void UpdateFire();

    bool burning() const;

    Ref<Animator> smoke;
    Ref<AudioSource> MyAudiosourceforFire;
    std::string smokeaudioclip;
    Ref<Animator> fire;
    float RecoverTime = 0;

  private:
    void setFlame(bool on);
};

}  // namespace hh
