#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

class World;

// What the exchanges between two players of the level keep: who asked what, the running vote,
// and the panels they show (whom this player blocks and is blocked by stays on the level's board,
// `BlockPlayerNames` and `who_Blockedme`, where the player list reads it). One per level, on the
// request panels; it dies with the level, so blocks and votes never carry over to another room.
// The character's request handlers write it; the request buttons read it.
class RequestBoard : public Component {
    HH_COMPONENT(RequestBoard)
  public:
    static RequestBoard* Instance(const World& world);

    // Sender of the last friend invitation or control request (the two kinds share them).
    std::string invitor_userid, invitor_name;
    // Who last asked for this player's custom look / hammer.
    std::string whowantmyskin, whowantmychuizi;
    // The pieces of a look / hammer received with an accepted request, ready to wear.
    std::vector<std::string> texture_Split_Spring, texture_Split_Springchuizi;
    std::string Vote_Kick_Userid;  // the player this player proposes to kick
    std::string voter_ID;          // the player whose vote is being asked
    int Be_Agreedtimes = 0;        // agreements of this player's own vote
    int time_CountDown_Int = 0;    // seconds left of this player's own vote

    // The questions this player asked and has no answer to yet, by the asked player's user id:
    // an answer counts once, from that player only.
    std::vector<std::string> askedForFriendship, askedForControl, askedForSkin, askedForHammer;
    int voterActor = 0;  // the actor of the player whose vote is being asked
    // The player who said yes to this player's control request, until the bodies go back.
    std::string controlGrantedBy;
    // This player handed its bodies to `invitor_userid` and has not had them back yet.
    bool bodiesHandedOver = false;

    // Friend invitation: the panel under `invitor_Name`'s parent, the inviter's "sent" notice
    // and the result panel under `invit_target_name`'s parent (its second child the answer).
    Ref<GameObject> invitor_Name, invite_confirm, invit_target_name;
    // Control request, likewise, and the hand-back button.
    Ref<GameObject> invitor_duoshe_Name, invite_confirm_Duoshe, invitor_duoshe_target_Name,
        CancelDuosheButton;
    // Look and hammer requests.
    Ref<GameObject> skin_inviter, chuizi_inviter, skin_invite_confirm, chuizi_invite_confirm,
        skin_invite_target_name, chuizi_invite_target_name, skin_reject_result,
        chuizi_reject_result;
    // Vote kick: the proposer's panel, the asked players' panel, the waiting and result panels.
    Ref<GameObject> Votesystem, vote_playername, vote_reason, waitingforvoterresult, be_Agreed_Vote,
        time_CountDown, Vote_Fail, Vote_Success, be_vote_Player_UI_Result, IgotVote, votername,
        Be_Vote_Name, Reason;

    static bool contains(const std::vector<std::string>& list, const std::string& id);
    static void addOnce(std::vector<std::string>& list, const std::string& id);
    static void remove(std::vector<std::string>& list, const std::string& id);
    // True once: takes `id` out of `list` when it is there.
    static bool take(std::vector<std::string>& list, const std::string& id);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace hh
