/*
 * Finds the level's board, hands its panel references to a FieldVisitor, and supplies the list
 * operations that let plain vectors of user ids serve as small sets. An id goes in through
 * addOnce, which keeps it single, and comes out through remove, or through take when the caller
 * must know whether it was there. The list operations are static and touch only the list they are
 * given.
 */
#include "RequestBoard.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"

namespace hh {

RequestBoard* RequestBoard::Instance(const World& world) {
    // Searches on each call and keeps no pointer, so nothing here has to be reset when a level and
    // its board go away.
    return world.findFirst<RequestBoard>(true);
}

bool RequestBoard::contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void RequestBoard::addOnce(std::vector<std::string>& list, const std::string& id) {
    // Adding "7" to {"7", "9"} changes nothing. take relies on this, since it erases a single
    // match and would leave a duplicate behind.
    if (!contains(list, id)) list.push_back(id);
}

void RequestBoard::remove(std::vector<std::string>& list, const std::string& id) {
    // Erases all equal entries and does nothing when there are none, so callers need not check
    // first.
    std::erase(list, id);
}

// With {"7", "9"}, taking "7" gives true and leaves {"9"}; taking "7" again gives false, so a
// repeated answer finds no open question.
bool RequestBoard::take(std::vector<std::string>& list, const std::string& id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Only the references to scene objects are visited. The ids, the lists of open questions, the vote
// counts and the flags start from their defaults in the header.
void RequestBoard::visitFields(FieldVisitor& v) {
    v.field("invitor_Name", invitor_Name);
    v.field("invite_confirm", invite_confirm);
    v.field("invit_target_name", invit_target_name);
    v.field("invitor_duoshe_Name", invitor_duoshe_Name);
    v.field("invite_confirm_Duoshe", invite_confirm_Duoshe);
    v.field("invitor_duoshe_target_Name", invitor_duoshe_target_Name);
    v.field("CancelDuosheButton", CancelDuosheButton);
    v.field("skin_inviter", skin_inviter);
    v.field("chuizi_inviter", chuizi_inviter);
    v.field("skin_invite_confirm", skin_invite_confirm);
    v.field("chuizi_invite_confirm", chuizi_invite_confirm);
    v.field("skin_invite_target_name", skin_invite_target_name);
    v.field("chuizi_invite_target_name", chuizi_invite_target_name);
    v.field("skin_reject_result", skin_reject_result);
    v.field("chuizi_reject_result", chuizi_reject_result);
    v.field("Votesystem", Votesystem);
    v.field("vote_playername", vote_playername);
    v.field("vote_reason", vote_reason);
    v.field("waitingforvoterresult", waitingforvoterresult);
    v.field("be_Agreed_Vote", be_Agreed_Vote);
    v.field("time_CountDown", time_CountDown);
    v.field("Vote_Fail", Vote_Fail);
    v.field("Vote_Success", Vote_Success);
    v.field("be_vote_Player_UI_Result", be_vote_Player_UI_Result);
    v.field("IgotVote", IgotVote);
    v.field("votername", votername);
    v.field("Be_Vote_Name", Be_Vote_Name);
    v.field("Reason", Reason);
}

}  // namespace hh
