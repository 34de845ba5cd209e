#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh {

class Animator;
class AudioSource;
class CircleCollider2D;
class Light2D;
class NetworkView;

// The night torch in a character's hands. Lit by fire it burns down in three stages over 900
// physics steps, dimmer and smaller at each; water, deep water and rain put it out. The owner's
// copy runs it and tells the others by buffered calls on the character, so a player who comes
// later replays them and ends in the current stage. Left out in a dark place it summons ghosts.
// The torch sits under the light, hidden outside night levels, so its calls are taken by
// `TorchCalls` on the character's body, which is there from the start.
class huoba : public Component {
    HH_COMPONENT(huoba)
  public:
    void onEnable() override;
    void fixedStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    // The torch's calls, sent on the character that carries it, and their handlers.
    static constexpr RemoteCall<> kStartFire{"startfire"};
    static constexpr RemoteCall<> kStopFire{"stopfire"};
    static constexpr RemoteCall<> kFireStatus1{"firestatus1"};
    static constexpr RemoteCall<> kFireStatus2{"firestatus2"};
    static constexpr RemoteCall<> kFireStatus3{"firestatus3"};
    void startfire();
    void stopfire();
    void firestatus1();
    void firestatus2();
    void firestatus3();

    struct Stage {
        int from;  // lowest burn steps left of the stage
        float intensity;
        float scale;  // share of the flame's own scale
        float radius;
        const RemoteCall<>* call;  // tells the others
    };
    static const Stage kStages[3];
    static constexpr int kFreshBurn = 900;
    static constexpr int kGhostAfterSteps = 300;

    Ref<GameObject> fire;
    Ref<Animator> smoke;
    int ranshao_time = 0;
    Ref<Light2D> mylight;
    Vec3 originalscale{1, 1, 1};
    int zhaohuan_ghosttime = 0;
    int layer = 0;  // layer mask of lit places
    std::string smokeaudioclip;
    Ref<AudioSource> MyAudiosourceforFire;

  private:
    bool partsFound_ = false;
    void findParts();
    bool ownedHere() const;
    NetworkView* characterView() const;
    CircleCollider2D* lightZone() const;
    void send(const RemoteCall<>& call);
    void apply(const Stage& stage);
    void putOut();
    void summonGhostIfDark();
};

}  // namespace hh
