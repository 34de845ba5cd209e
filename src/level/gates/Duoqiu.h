#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class TextMesh;

// The spiky-ball challenge: a ball roams the arena while a clock counts down from 30 s; a touch
// starts the clock again, and at zero the door opens. The host keeps the ball and decides; every
// copy runs the clock and follows the buffered calls.
class Duoqiu : public Component {
    HH_COMPONENT(Duoqiu)
  public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kOpendoor{"opendoor"};
    static constexpr RemoteCall<> kNotopendoor{"notopendoor"};
    static constexpr RemoteCall<> kHasciqiu{"hasciqiu"};
    static constexpr RemoteCall<> kBulletnumberchangeback{"bulletnumberchangeback"};
    static constexpr float kBallNoticeSeconds = 2;
    static constexpr float kDoorSeconds = 28;
    static constexpr const char* kWonText = "完成本挑战";

    // One clock tick.
    void lefttime();
    // Host: a touch starts the clock again and brings a new ball.
    void changenumberback();

    void opendoor();
    void notopendoor();
    void hasciqiu();
    void bulletnumberchangeback();

    bool running() const;

    Ref<GameObject> shootposition1;
    int bulletleft = 30;
    int bullettimes = 30;
    Ref<GameObject> door;
    Ref<TextMesh> bullet_text;
    Ref<TextMesh> congra;
    bool NoCiqiu = true;
    Ref<GameObject> paodan;

  private:
    void send(const RemoteCall<>& call, bool others);
};

}  // namespace hh
