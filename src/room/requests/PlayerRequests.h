#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class Button;
class PlayerController;
class RequestBoard;

// The asking side of the requests between two players, on the request panels: friend
// invitations (with the accounts service's friend requests), control of another player's pair,
// custom look and hammer requests, blocking and the vote kick, plus the picker that chooses
// the other player. Each operation is also a button of the panels, bound by the button's name.
// It also watches a standing hand-over, which ends by itself when either player leaves, is
// kicked or the handed main body dies.
class PlayerRequests : public Component, public net::RealtimeListener {
    HH_COMPONENT(PlayerRequests)
  public:
    void start() override;
    void frameStep() override;
    void onDestroy() override;

    // The other player the panel addresses: one of the room's other main bodies, by user id.
    void nextTarget();
    void previousTarget();
    std::string chosenUserId() const;

    // Friend invitation.
    void Addfriend(int i);  // the player at index i of the room's player list
    void Addfriend();
    void inviteforfriend(const std::string& invite_target_Userid);
    void AcceptInvite();
    void RejectInvite();
    // Control request.
    void Duoshe();
    void Duosheforfriend(const std::string& invite_target_Userid);
    void AcceptDuoshe();
    void RejectDuoshe();
    void CancelDuoshe();
    // Look and hammer requests.
    void wantskinfromu();
    void wantchuizifromu();
    void Canugivemeskin(const std::string& invite_target_Userid);
    void Canugivemechuizi(const std::string& invite_target_Userid);
    void AcceptSkin();
    void AcceptChuizi();
    void RejectSkin();
    void RejectChuizi();
    void UseHisSkinNow();
    void UseHisChuiziNow();
    // Blocking, by index of the room's player list or for the chosen player.
    void HideOtherPlayer(int ID);
    void HideOtherPlayer();
    void ShowOtherPlayer(int ID);
    void ShowOtherPlayer();
    // Vote kick.
    void IwannaVote();
    void VoteStart();
    void AgreeVote();
    void Disgree();

    // RealtimeListener: the server counts the agreements and bans.
    void onVoteKickProgress(int voter, int target, int agreed, int needed,
                            const std::string& reason) override;
    void onVoteKickEnded(int voter, int target, bool banned) override;

  private:
    RequestBoard* requests() const;
    PlayerController* mainBodyOf(const std::string& userId) const;
    std::string roomUserId(int index) const;
    int roomIndexOf(const std::string& userId) const;  // -1 when not in the room
    struct LookKind;
    static const LookKind kSkin, kHammer;
    void askForLook(const LookKind& kind, const std::string& targetUserId);
    void answerLook(const LookKind& kind, bool accept);
    std::vector<PlayerController*> otherMainBodies() const;
    void showChosen();
    void bindButtons();
    void bindHudButtons();
    void countDown();
    void watchHandOver();
    void steerOwnPairAgain();

    int chosen_ = 0;
    bool listening_ = false;
    uint64_t personalInfo_ = 0;
    bool handOverSeen_ = false;  // the handed bodies were seen owned by the taker
    bool voteReachedNeeded_ = false;
    std::string voteKickName_;
    struct Binding {
        Ref<Button> button;
        uint64_t id = 0;
    };
    std::vector<Binding> bindings_;
};

}  // namespace hh
