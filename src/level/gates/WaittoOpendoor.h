#pragma once

#include "GateCount.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

// A gate that opens its passage for 28 s once enough characters have stayed in its zone for
// 5 s. The host counts and decides.
class WaittoOpendoor : public Component {
    HH_COMPONENT(WaittoOpendoor)
  public:
    void awake() override;
    void fixedStep() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kOpendoor{"opendoor"};
    static constexpr RemoteCall<> kNotopendoor{"notopendoor"};
    static constexpr float kStaySeconds = 5;
    static constexpr float kOpenSeconds = 28;

    void opendoor();
    void notopendoor();
    bool doorOpen() const;

    int players_Acount = 0;
    int needplayers = 4;
    Ref<GameObject> Door;

  private:
    GateCount inside_;
    bool host() const;
    void counted();
    void left();
    void send(const RemoteCall<>& call);
};

}  // namespace hh
