// The receiving side of the requests between two players. Every call is addressed to the
// receiver's main body and acts only where that body is owned, so exactly the addressed player
// reacts. Who sent it is what the server stamped: a call whose arguments name anyone else is
// refused, and an answer counts only from a player that was asked and only once.
#include "character/look/CharacterLook.h"
#include "character/model/MainBodies.h"
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/DataFolder.h"
#include "platform/core/World.h"
#include "platform/image/LookCodec.h"
#include "platform/image/Png.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/NetworkView.h"
#include "room/board/RequestBoard.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;

namespace {

// Receives what players ask and answer each other: friendship, control, a look or a hammer,
// blocking and a vote. registerRequestCalls wraps the handlers in checks and gives them the
// stamped sender. A question stores the asker on the RequestBoard and opens a panel; an answer
// must first take the sender's id out of the matching askedFor list, so that list has to be filled
// before the answer arrives. Blocking works on the lists of the UIManager and on the isblocked
// flag of both bodies.
constexpr size_t kShownNameUnits = 16;
constexpr int kLookNameRange = 99999999;  // new look files: a number from 0 to 99,999,998

std::string shownText(const std::string& peerText) {
    // Cut first, escape second: the limit then counts the name's own characters, and the cut can't
    // split an escape sequence.
    return net::escapeMarkup(net::cutToUtf16Units(peerText, kShownNameUnits));
}

GameObject* parentOf(GameObject* o) {
    // A null object and one without a parent both give null, so callers need a single test.
    Transform* parent = o ? o->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

GameObject* childOf(GameObject* o, int index) {
    // The index must be below the child count: index 1 on a panel with one child gives null.
    if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

// The panel that holds `nameText`, shown with the nickname and, when given, the answer in its
// second child.
void showNamed(PlayerController& pc, GameObject* nameText, const std::string& nickname,
               const char* answer = nullptr) {
    // The panel is found as the direct parent of the name text, so moving that text deeper in the
    // layout would open the wrong object.
    GameObject* panel = parentOf(nameText);
    if (!panel) return;
    pc.platform().setUiText(nameText, shownText(nickname));
    // Questions pass no answer, which leaves the panel's second child as it is.
    if (answer) pc.platform().setUiText(childOf(panel, 1), answer);
    show(panel);
}

PlayerController* mainBodyOf(const PlayerController& pc, const std::string& userId) {
    // The first argument is a board pointer here, so this picks the other overload and does not
    // call itself.
    return mainBodyOf(pc.UIManager.get(), userId);
}

void setBlocked(PlayerController* main, bool blocked) {
    // Callers pass the result of a lookup directly, and it is null when that player has no main
    // body on the board.
    if (!main) return;
    main->isblocked = blocked;
    // The flag is kept per body, so the clone gets it too; a Second_player that points back at the
    // main body is skipped.
    if (PlayerController* clone = main->Second_player.get(); clone && clone != main)
        clone->isblocked = blocked;
}

// Saves a received picture among this player's own looks, under a new name.
void saveReceivedLook(PlayerController& pc, const std::vector<std::string>& pieces,
                      const char* base) {
    auto picture = looks::Base64ToTexture2d(pieces);
    // Pieces that don't decode to a picture leave no file behind.
    if (!picture) return;
    std::vector<uint8_t> png = encodePng(*picture);
    const DataFolder& folder = pc.world().dataFolder();
    // A name already in use is skipped so that no saved look is overwritten. With base "nMy_Skin"
    // and the number 4711 the file is nMy_Skin4711.png; if that exists, another number is drawn.
    // After eight taken names the picture is not saved, and the caller isn't told.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name =
            base + std::to_string(pc.world().random().range(0, kLookNameRange)) + ".png";
        if (folder.exists(name)) continue;
        // Built from the byte range, not from a C string, because PNG data contains zero bytes.
        folder.write(name, std::string(png.begin(), png.end()));
        return;
    }
}

}  // namespace

// Binds three shapes of call: `request` for an id with a second string that is ignored, `block`
// for an id alone, and a lambda of its own for the vote. A new request or answer should go through
// one of the first two, since the handlers don't repeat the sender checks.
void PlayerController::registerRequestCalls() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    namespace C = CharacterCalls;
    // The argument sender id must be the stamped one; the nickname shown is the stamped one.
    auto request = [this, view](const C::Request& call,
                                void (PlayerController::*handler)(const net::RpcSender&)) {
        view->handleWithSender(
            call, [this, handler, name = call.name](const std::string& id, const std::string&,
                                                    const net::RpcSender& sender) {
                if (!platform_->isMine() || !IsBenti) return;
                // Actor 0 is refused whatever the id says. A call that names player A but is
                // stamped with player B is logged and dropped.
                if (sender.actor == 0 || id != sender.userId) {
                    world().log().warning(std::string("请求被拒绝: ") + std::string(name) +
                                          " names another sender");
                    return;
                }
                (this->*handler)(sender);
            });
    };
    request(C::Igotinvite, &PlayerController::Igotinvite);
    request(C::Target_Accept_invite, &PlayerController::Target_Accept_invite);
    request(C::Target_Reject_invite, &PlayerController::Target_Reject_invite);
    request(C::IgotDuoshe, &PlayerController::IgotDuoshe);
    request(C::Target_Accept_Duoshe, &PlayerController::Target_Accept_Duoshe);
    request(C::Target_Reject_Duoshe, &PlayerController::Target_Reject_Duoshe);
    request(C::wantmyskin, &PlayerController::wantmyskin);
    request(C::wantmychuizi, &PlayerController::wantmychuizi);
    request(C::Target_Accept_skin, &PlayerController::Target_Accept_skin);
    request(C::Target_Accept_chuizi, &PlayerController::Target_Accept_chuizi);
    request(C::Target_Reject_skin, &PlayerController::Target_Reject_skin);
    request(C::Target_Reject_chuizi, &PlayerController::Target_Reject_chuizi);
    auto block = [this, view](const RemoteCall<std::string>& call,
                              void (PlayerController::*handler)(const net::RpcSender&)) {
        view->handleWithSender(
            call, [this, handler](const std::string& id, const net::RpcSender& sender) {
                if (!platform_->isMine() || !IsBenti) return;
                // The same test as for requests, but a mismatch is dropped without a log line.
                if (sender.actor == 0 || id != sender.userId) return;
                (this->*handler)(sender);
            });
    };
    block(C::BlockPlayer, &PlayerController::BlockPlayer);
    block(C::ShowPlayer, &PlayerController::ShowPlayer);
    block(C::Hejie_Bupingbi, &PlayerController::Hejie_Bupingbi);
    view->handleWithSender(
        C::I_Got_Vote_Invite,
        [this](const std::string& voterName, const std::string& kickName, const std::string& reason,
               const std::string& voterId, const net::RpcSender& sender) {
            if (!IsBenti || sender.actor == 0 || voterId != sender.userId) return;
            (void)voterName;
            // The stamped nickname replaces the voter name from the arguments. The other two
            // strings have no stamp to be compared with and are used as display text only.
            I_Got_Vote_Invite(sender.nickname, kickName, reason, sender);
        });
}

// ---------------------------------------------------------------- friend invitation

void PlayerController::Igotinvite(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    // An invitation from a player on the block list is dropped without an answer.
    if (!r || !UIManager || RequestBoard::contains(UIManager->BlockPlayerNames, sender.userId))
        return;
    // There is one slot, so a newer invitation replaces the one before it, together with the name
    // on the panel.
    r->invitor_userid = sender.userId;
    r->invitor_name = sender.nickname;
    showNamed(*this, r->invitor_Name.get(), sender.nickname);
}

void PlayerController::Target_Accept_invite(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    // take both tests for the id and removes it. If A and B were asked, A's answer leaves B in the
    // list, and a second answer from A finds nothing.
    if (!r || !RequestBoard::take(r->askedForFriendship, sender.userId)) return;
    hide(r->invite_confirm.get());
    showNamed(*this, r->invit_target_name.get(), sender.nickname,
              "同意了您的好友邀请\n,你们现在是好友了");
}

void PlayerController::Target_Reject_invite(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    // A refusal uses up the question as well: a later yes from the same player counts only after a
    // new request.
    if (!r || !RequestBoard::take(r->askedForFriendship, sender.userId)) return;
    hide(r->invite_confirm.get());
    showNamed(*this, r->invit_target_name.get(), sender.nickname, "拒绝了您的好友邀请");
}

// ---------------------------------------------------------------- control request

void PlayerController::IgotDuoshe(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    if (!r) return;
    // startrpccontroller reads this id to find the player who is given the bodies.
    r->invitor_userid = sender.userId;
    r->invitor_name = sender.nickname;
    showNamed(*this, r->invitor_duoshe_Name.get(), sender.nickname);
}

void PlayerController::Target_Accept_Duoshe(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    if (!r || !RequestBoard::take(r->askedForControl, sender.userId)) return;
    // take has just removed the id from askedForControl, so from here on this field is what lets
    // controlWasAsked, and with it Controllerupdate, accept the bodies. Cancel_Duoshe clears it.
    r->controlGrantedBy = sender.userId;
    hide(r->invite_confirm_Duoshe.get());
    showNamed(*this, r->invitor_duoshe_target_Name.get(), sender.nickname,
              "同意了您的控制请求\n,你可以控制他的角色了");
    // Stays up while control lasts; Cancel_Duoshe and Hideduoshe hide it again.
    show(r->CancelDuosheButton.get());
}

void PlayerController::Target_Reject_Duoshe(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    // With the id gone from askedForControl, bodies handed over after a refusal are no longer
    // taken as asked for, unless this player had already granted control.
    if (!r || !RequestBoard::take(r->askedForControl, sender.userId)) return;
    hide(r->invite_confirm_Duoshe.get());
    showNamed(*this, r->invitor_duoshe_target_Name.get(), sender.nickname, "拒绝了您的控制请求");
}

// ---------------------------------------------------------------- look and hammer requests

void PlayerController::wantmyskin(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    if (!r || !UIManager || RequestBoard::contains(UIManager->BlockPlayerNames, sender.userId))
        return;
    // Kept apart from whowantmychuizi, so a look request and a hammer request can be open at the
    // same time.
    r->whowantmyskin = sender.userId;
    showNamed(*this, r->skin_inviter.get(), sender.nickname);
}

void PlayerController::wantmychuizi(const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    if (!r || !UIManager || RequestBoard::contains(UIManager->BlockPlayerNames, sender.userId))
        return;
    r->whowantmychuizi = sender.userId;
    showNamed(*this, r->chuizi_inviter.get(), sender.nickname);
}

namespace {

// The look and the hammer answers differ only in these.
struct LookAnswer {
    // Pointers to members, not to objects: the two constant tables below can then be applied to
    // whichever board and controller a call works on.
    std::vector<std::string> RequestBoard::*asked;
    // askPanel is closed by either answer; answererName is filled in after a yes, and refused is
    // shown after a no.
    Ref<GameObject> RequestBoard::*askPanel, RequestBoard::*answererName, RequestBoard::*refused;
    // Read from the answering player's body, while `received` is written on the local board.
    std::vector<std::string> PlayerController::*pieces;
    std::vector<std::string> RequestBoard::*received;
    const char* fileBase;
};

// The values follow the field order of LookAnswer. The three panel fields share one type, so
// swapping two of them would still compile and open the wrong panel.
const LookAnswer kSkinAnswer{&RequestBoard::askedForSkin,
                             &RequestBoard::skin_invite_confirm,
                             &RequestBoard::skin_invite_target_name,
                             &RequestBoard::skin_reject_result,
                             &PlayerController::splitstring,
                             &RequestBoard::texture_Split_Spring,
                             "nMy_Skin"};
const LookAnswer kHammerAnswer{&RequestBoard::askedForHammer,
                               &RequestBoard::chuizi_invite_confirm,
                               &RequestBoard::chuizi_invite_target_name,
                               &RequestBoard::chuizi_reject_result,
                               &PlayerController::splitstring_Chuizi,
                               &RequestBoard::texture_Split_Springchuizi,
                               "nMy_chuizi"};

// The answer to a look or hammer request, taken once and only from the player asked. A yes
// saves a copy among this player's own looks and keeps the pieces to wear; returns the
// answering player's main body when it did.
PlayerController* takeLookAnswer(PlayerController& pc, const net::RpcSender& sender,
                                 const LookAnswer& kind, bool accepted) {
    RequestBoard* r = RequestBoard::Instance(pc.world());
    // The member access binds tighter than ->*, so this reads kind.asked first and then applies it
    // to the board.
    if (!r || !RequestBoard::take(r->*kind.asked, sender.userId)) return nullptr;
    hide((r->*kind.askPanel).get());
    if (!accepted) {
        show((r->*kind.refused).get());
        return nullptr;
    }
    // Shown before the picture is looked up, so the player learns of the yes even when there is
    // nothing to copy.
    showNamed(pc, (r->*kind.answererName).get(), sender.nickname);
    PlayerController* giver = mainBodyOf(pc, sender.userId);
    // The answer itself carries no picture. The pieces come from this client's copy of the giver,
    // and without them nothing is saved or kept.
    if (!giver || (giver->*kind.pieces).empty()) return nullptr;
    saveReceivedLook(pc, giver->*kind.pieces, kind.fileBase);
    // Copies the pieces, so later changes to the giver's look don't alter what was received. This
    // happens even if no file could be written.
    r->*kind.received = giver->*kind.pieces;
    return giver;
}

}  // namespace

void PlayerController::Target_Accept_skin(const net::RpcSender& sender) {
    takeLookAnswer(*this, sender, kSkinAnswer, true);
}

void PlayerController::Target_Accept_chuizi(const net::RpcSender& sender) {
    PlayerController* giver = takeLookAnswer(*this, sender, kHammerAnswer, true);
    // giver is null for an unasked answer or one without pieces. The logged number is the index in
    // AllPlayers, counted from 0.
    if (giver && UIManager)
        for (size_t i = 0; i < UIManager->AllPlayers.size(); ++i)
            if (UIManager->AllPlayers[i].get() == giver)
                world().log().info("第几个玩家" + std::to_string(i));
}

void PlayerController::Target_Reject_skin(const net::RpcSender& sender) {
    takeLookAnswer(*this, sender, kSkinAnswer, false);
}

void PlayerController::Target_Reject_chuizi(const net::RpcSender& sender) {
    takeLookAnswer(*this, sender, kHammerAnswer, false);
}

// ---------------------------------------------------------------- blocking

void PlayerController::releaseHookOn(const std::string& userId) {
    if (Mygouzi_Status != Gouzi_Status::Gouzi_GouzhuJuese) return;
    // Compared by user id and not by body, so the hook lets go of whichever body of that player it
    // holds.
    if (PlayerController* held = heldCharacter(); held && held->My_UserID == userId) hookRelease();
}

void PlayerController::BlockPlayer(const net::RpcSender& sender) {
    if (!UIManager) return;
    setBlocked(mainBodyOf(*this, sender.userId), true);
    // addOnce keeps a repeated block call from entering the same id twice.
    RequestBoard::addOnce(UIManager->who_Blockedme, sender.userId);
    releaseHookOn(sender.userId);
    // The call acts on the main body alone, so the clone's hook has to be released from here.
    if (PlayerController* clone = Second_player.get(); clone && clone != this)
        clone->releaseHookOn(sender.userId);
}

void PlayerController::ShowPlayer(const net::RpcSender& sender) {
    if (!UIManager) return;
    // who_Blockedme and BlockPlayerNames are the two directions of blocking and change separately.
    // If A and B block each other and A lifts its block, B drops A from who_Blockedme, but A's
    // bodies stay flagged on B's side.
    RequestBoard::remove(UIManager->who_Blockedme, sender.userId);
    // A player this player blocks stays hidden, whatever it sends.
    if (!RequestBoard::contains(UIManager->BlockPlayerNames, sender.userId))
        setBlocked(mainBodyOf(*this, sender.userId), false);
}

void PlayerController::Hejie_Bupingbi(const net::RpcSender& sender) {
    // Changes the list only; the isblocked flags stay as they are, unlike in ShowPlayer.
    if (UIManager) RequestBoard::remove(UIManager->who_Blockedme, sender.userId);
}

// ---------------------------------------------------------------- vote kick

void PlayerController::I_Got_Vote_Invite(const std::string& voterName, const std::string& kickName,
                                         const std::string& reason, const net::RpcSender& sender) {
    RequestBoard* r = RequestBoard::Instance(world());
    if (!r) return;
    // Id and actor number both come from the stamp and are stored together, so they describe the
    // same voter; a newer vote overwrites both.
    r->voter_ID = sender.userId;
    r->voterActor = sender.actor;
    platform_->setUiText(r->votername.get(), shownText(voterName));
    platform_->setUiText(r->Be_Vote_Name.get(), shownText(kickName));
    // The reason may be longer than a name: of 60 units the first 40 are shown. As in shownText,
    // the cut comes before the escaping.
    platform_->setUiText(r->Reason.get(), net::escapeMarkup(net::cutToUtf16Units(reason, 40)));
    show(r->IgotVote.get());
}

}  // namespace hh
