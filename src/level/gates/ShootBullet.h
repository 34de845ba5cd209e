#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class TextMesh;

// The dodging challenge: a cannon fires along a lane every 2 s; each projectile that reaches
// the lane's end untouched counts down, a touch starts the count again, and at zero the door
// opens. The host fires and decides; every copy follows the buffered calls.
class ShootBullet : public Component {
    HH_COMPONENT(ShootBullet)
  public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kOpendoor{"opendoor"};
    static constexpr RemoteCall<> kNotopendoor{"notopendoor"};
    static constexpr RemoteCall<> kBulletnumberchange{"bulletnumberchange"};
    static constexpr RemoteCall<> kBulletnumberchangeback{"bulletnumberchangeback"};
    static constexpr float kPeriodSeconds = 2;
    static constexpr float kDoorSeconds = 28;
    static constexpr float kSlowSpeed = 8, kFastRedSpeed = 18, kFastGreenSpeed = 15;

    // One firing step.
    void fashepaodan();
    // Host: one fewer to dodge / a touch, start again.
    void changenumber();
    void changenumberback();

    void opendoor();
    void notopendoor();
    void bulletnumberchange();
    void bulletnumberchangeback();

    bool firing() const;

    Ref<GameObject> shootposition1;
    Ref<GameObject> shootposition2;
    Ref<GameObject> Endposition;
    int bulletleft = 4;
    int bullettimes = 4;
    Ref<GameObject> door;
    Ref<TextMesh> bullet_text;

  private:
    void send(const RemoteCall<>& call);
    void fire(const char* templateName, const Ref<GameObject>& muzzle, float speed);
};

}  // namespace hh
