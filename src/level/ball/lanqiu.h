#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class Rigidbody2D;
namespace net {
struct RpcSender;
}

// The basketball: a networked ball the host runs. Hammers knock it about; a drop through
// either hoop scores once, and the scores reach every player, late joiners too.
class lanqiu : public Component {
    HH_COMPONENT(lanqiu)
  public:
    static constexpr RemoteCall<int32_t, int32_t> kUpdatebifen{"updatebifen"};
    static constexpr RemoteCall<> kChonglai{"chonglai"};
    static constexpr int kResetAt = 5;  // hoop 1's score that starts a new game

    void awake() override;
    void onTriggerEnter(Collider2D& other) override;
    void onTriggerExit(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    void updatebifen(int A, int B);
    void chonglai();

    Ref<GameObject> score1, score2;
    int defen1 = 0;
    int defen2 = 0;
    Ref<Rigidbody2D> RB;

  private:
    void goal(int hoop);
    void knock(Collider2D& hammer);
    bool fromHost(const net::RpcSender& sender) const;
    void send(bool reset);
    // Per hoop: a drop through it may score. A goal closes it until the ball has left the hoop
    // below or been hit again, so a ball rattling in the ring counts once.
    bool open_[2] = {true, true};
};

}  // namespace hh
