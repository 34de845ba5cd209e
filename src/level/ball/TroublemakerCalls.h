#pragma once

#include "platform/core/Component.h"
#include "platform/net/world/RemoteCall.h"

namespace hh {

class PlayerController;
namespace net {
struct RpcSender;
}
class Daoluanzhe;

// The troublemaker seat's calls on a character, taken on the character's body: the displaced
// holder goes back to the start, the new one is announced in the room's chat. Both act only on
// the main body of the player they name, on that player's own device.
class TroublemakerCalls : public Component {
    HH_COMPONENT(TroublemakerCalls)
  public:
    static constexpr RemoteCall<> kRebornbydaoluanzhe{"rebornbydaoluanzhe"};
    static constexpr RemoteCall<> kNewdaoluanzhe{"Newdaoluanzhe"};
    static constexpr const char* kAnnouncement = "成为了新的捣乱者!";

    static void send(PlayerController& character, const RemoteCall<>& call);

    void awake() override;

    // Takes effect with the seat's update from the same sender: a player who did not take the
    // seat sends nobody back.
    void rebornbydaoluanzhe(int senderActor);
    void Newdaoluanzhe();
    // The seat was taken by `senderActor`: a send-back that came with it goes ahead now.
    void seatTakenBy(int senderActor);

  private:
    void sendBack(PlayerController& pc);
    int pendingFrom_ = -1;
    PlayerController* ownedMainBody() const;
    Daoluanzhe* seat() const;
};

}  // namespace hh
