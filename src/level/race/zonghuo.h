#pragma once

#include <string>
#include <vector>

#include "RaceRules.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/world/RemoteCall.h"
#include "platform/net/world/StreamObserver.h"

namespace hh {

class PlayerController;
class UIManager;
namespace net {
struct RpcSender;
}

// The fire race's match controller: one networked object of the level, owned by the room's
// host. Every client runs the match's clocks from the host's calls; only the host draws the
// fire-raisers and judges the winner, so a new host carries the same match on where it stands.
class zonghuo : public Component, public StreamObserver {
    HH_COMPONENT(zonghuo)
  public:
    static constexpr RemoteCall<int32_t> kMovetoRegion{"MovetoRegion"};
    static constexpr RemoteCall<std::string> kWhoWin{"WhoWin"};
    static constexpr int kRegions = 6;
    static constexpr int kGreenFireTime = 99999;
    static constexpr float kResultSeconds = 5;
    // The two results, and ours for a match that ran out with nobody left to judge.
    static constexpr const char* kEscapersWin = "逃离方胜利";
    static constexpr const char* kFireRaisersWin = "纵火方胜利";
    static constexpr const char* kNoContest = "比赛结束：区域内不足两人";

    void awake() override;
    void start() override;
    void visitFields(FieldVisitor& v) override;
    void writeStream(net::StreamWriter& writer) override;
    void readStream(net::StreamReader& reader) override;

    // Bound to the start panel's button; the host starts a match.
    void FangzhuStartgame();
    void MovetoRegion(int n);
    void WhoWin(const std::string& text);

    // The characters in region n's box, each once, in the order the physics finds them.
    std::vector<PlayerController*> charactersInRegion(int n) const;

    bool gamestart = false;
    int Leixing = -1;
    std::vector<Ref<GameObject>> Sunyi, JianCe, RandomPosition;
    Ref<GameObject> MasterClient_Name;
    int Wait_Time = 5;
    int game_originaltime = 100;
    int Game_Time = 100;
    int alive_Players = 0;
    int All_players = 0;
    bool jiancefire = false;
    bool somebodyalive = false;
    int ground = 0;

  private:
    void showHost();
    void startCountdown();
    void matchClock();
    void winnerCheck();
    void lightFireRaisers();
    void endMatch();
    bool fromHost(const net::RpcSender& sender) const;
    UIManager* board() const;
    void send(const std::string& text);
};

}  // namespace hh
