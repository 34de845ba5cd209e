#pragma once

#include "platform/core/Component.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

// A brick of a wall; room-owned. A blast reaching it makes the host take it away for 60 s
// for everybody, by buffered calls, so a later player sees the same gaps.
class Brick : public Component {
    HH_COMPONENT(Brick)
  public:
    void awake() override;
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    static constexpr RemoteCall<> kHideme{"Hideme"};
    static constexpr RemoteCall<> kShowmepls{"Showmepls"};
    static constexpr float kGoneSeconds = 60;

    void Hide();
    void Hideme();
    void showagain();
    void Showme();
    void Showmepls();

    bool present() const { return !gone_; }

  private:
    bool gone_ = false;
    void send(const RemoteCall<>& call);
    void setPresent(bool on);
};

}  // namespace hh
