/*
 * Runs what one player can ask of another in the room: friendship, control of a pair of
 * characters, a look or hammer, blocking and a vote kick. A button picks the operation,
 * chosenUserId() names the other player, and a request travels as a remote call on that player's
 * main body, while a vote runs through the room's client. RequestBoard holds the panels and who
 * asked; the answer methods read the asker from there. frameStep() registers for the vote events,
 * follows handed-over bodies and refreshes the shown name. Listeners bound in start() are taken
 * off in onDestroy().
 */
#include "PlayerRequests.h"

#include <functional>
#include <utility>

#include "character/look/CharacterLook.h"
#include "character/model/MainBodies.h"
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"
#include "room/board/RequestBoard.h"
#include "room/board/UIManager.h"

namespace hh {

using CharacterLook::hide;
using CharacterLook::show;
using CharacterLook::shown;

namespace {

constexpr int kVoteSeconds = 30;
constexpr size_t kShownNameUnits = 16;

// Null unless the service is set up and the player is in a room, so a null client means "not in a
// room" to the callers.
net::RealtimeClient* clientOf(const World& w) {
    auto* s = w.findService<RealtimeService>();
    return s && s->configured() && s->client().inRoom() ? &s->client() : nullptr;
}

// showChosen() comes here every frame; comparing first leaves an unchanged label alone. A null
// object or one without a UiText is passed over.
void setText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<UiText>() : nullptr; t && t->text() != text) t->setText(text);
}

GameObject* childOf(GameObject* o, int index) {
    if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

GameObject* parentOf(GameObject* o) {
    Transform* parent = o ? o->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// A request on the other player's main body: its handler acts where that body is owned.
void sendRequest(PlayerController& target, const CharacterCalls::Request& call,
                 const net::RealtimeClient* client) {
    auto* view = target.gameObject().getComponent<NetworkView>();
    if (!view) return;
    // The receiver learns who asks from these two; without a client both go out empty.
    std::string id = client ? client->userId() : std::string();
    std::string nick = client ? client->nickname() : std::string();
    view->send(call, net::RpcTarget::All, id, nick);
}

void sendWithId(PlayerController& target, const RemoteCall<std::string>& call,
                const net::RealtimeClient* client) {
    if (auto* view = target.gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::All, client ? client->userId() : std::string());
}

// Both bodies of a pair carry the flag, so they are marked together; the clone may be missing or
// be main itself.
void setBlocked(PlayerController* main, bool blocked) {
    if (!main) return;
    main->isblocked = blocked;
    if (PlayerController* clone = main->Second_player.get(); clone && clone != main)
        clone->isblocked = blocked;
}

// Makes `main` the steered body of its pair, as switching bodies does.
void steer(PlayerController* main, PlayerController* clone) {
    // main's state is read after the clone's call, so if that call has already made main the
    // active one, it is not switched again.
    if (clone && clone->Is_Actived) clone->SwitchCharacter();
    if (main && !main->Is_Actived) main->SwitchCharacter();
}

}  // namespace

RequestBoard* PlayerRequests::requests() const {
    return RequestBoard::Instance(world());
}

PlayerController* PlayerRequests::mainBodyOf(const std::string& userId) const {
    return hh::mainBodyOf(UIManager::Instance(world()), userId);
}

// Main bodies only, in AllPlayers order; bodies without a user id are left out, and outside a room
// the list is empty. chosen_ counts positions in this list.
std::vector<PlayerController*> PlayerRequests::otherMainBodies() const {
    std::vector<PlayerController*> out;
    UIManager* board = UIManager::Instance(world());
    net::RealtimeClient* client = clientOf(world());
    if (!board || !client) return out;
    for (auto& ref : board->AllPlayers)
        if (PlayerController* pc = ref.get();
            pc && pc->IsBenti && !pc->My_UserID.empty() && pc->My_UserID != client->userId())
            out.push_back(pc);
    return out;
}

// The index is a position in the client's player list, the same numbering HideOtherPlayer(int) and
// ShowOtherPlayer(int) take; out of range gives an empty id.
std::string PlayerRequests::roomUserId(int index) const {
    net::RealtimeClient* client = clientOf(world());
    if (!client || index < 0 || index >= static_cast<int>(client->players().size())) return {};
    return client->players()[index].userId;
}

int PlayerRequests::roomIndexOf(const std::string& userId) const {
    net::RealtimeClient* client = clientOf(world());
    if (!client || userId.empty()) return -1;
    for (size_t i = 0; i < client->players().size(); ++i)
        if (client->players()[i].userId == userId) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- the other player

void PlayerRequests::nextTarget() {
    ++chosen_;
    showChosen();
}

void PlayerRequests::previousTarget() {
    --chosen_;
    showChosen();
}

std::string PlayerRequests::chosenUserId() const {
    auto others = otherMainBodies();
    if (others.empty()) return {};
    int n = static_cast<int>(others.size());
    // The second % mends C++'s negative remainder, as chosen_ runs freely in both directions: with
    // 3 others, -1 gives -1, then 2, the last player; 4 gives 1.
    return others[((chosen_ % n) + n) % n]->My_UserID;
}

void PlayerRequests::showChosen() {
    GameObject* label = gameObject().transform().find("Target/Name")
                            ? &gameObject().transform().find("Target/Name")->gameObject()
                            : nullptr;
    PlayerController* target = mainBodyOf(chosenUserId());
    std::string name = "没有其他玩家";
    if (target) {
        // A blocked player appears under a general name; only an empty name sends the code on to
        // look up the nickname. The nickname is cut before it is escaped, since a cut afterwards
        // could split an escape and would count its characters toward the 16.
        name = target->isblocked ? std::string("某个玩家") : std::string();
        if (name.empty()) {
            net::RealtimeClient* client = clientOf(world());
            for (const auto& p : client ? client->players() : std::vector<net::PlayerInfo>{})
                if (p.userId == target->My_UserID)
                    name = net::escapeMarkup(net::cutToUtf16Units(p.nickname, kShownNameUnits));
        }
    }
    setText(label, name);
}

// ---------------------------------------------------------------- friend invitation

void PlayerRequests::Addfriend(int i) {
    inviteforfriend(roomUserId(i));
}

void PlayerRequests::Addfriend() {
    inviteforfriend(chosenUserId());
}

// The question in the room, its note in askedForFriendship and the confirmation panel go together,
// and only for a player who is present and not blocked. The accounts service's request at the end
// does not depend on them, only on being signed in.
void PlayerRequests::inviteforfriend(const std::string& invite_target_Userid) {
    if (invite_target_Userid.empty()) return;
    RequestBoard* r = requests();
    PlayerController* target = mainBodyOf(invite_target_Userid);
    if (r && target && !target->isblocked) {
        sendRequest(*target, CharacterCalls::Igotinvite, clientOf(world()));
        RequestBoard::addOnce(r->askedForFriendship, invite_target_Userid);
        show(r->invite_confirm.get());
    }
    // The friend request goes out in every case, also to a blocked player.
    auto& store = world().service<StoreClient>();
    if (store.signedIn()) store.sendFriendRequest(invite_target_Userid, [](auto&&...) {});
}

// The pending friend request of `senderId`, answered through the accounts service.
static void answerFriendRequest(World& w, const std::string& senderId, bool accept) {
    auto& store = w.service<StoreClient>();
    if (!store.signedIn() || senderId.empty()) return;
    StoreClient* s = &store;
    // The question in the room names only the sender, while the service is answered by request id,
    // so the pending list is fetched and searched for that sender. A failed fetch leaves the
    // request unanswered.
    store.pendingRequests(0, 100, [s, senderId, accept](auto requests, const StoreError&) {
        if (!requests) return;
        for (const StoreFriendRequest& q : *requests) {
            if (q.senderId != senderId) continue;
            if (accept)
                s->acceptRequest(q.id, [](auto&&...) {});
            else
                s->declineRequest(q.id, [](auto&&...) {});
        }
    });
}

// The answer goes two ways: a call to the inviter's main body, if there is one in the room, and
// the service's pending request, which is looked up even when the inviter has left.
void PlayerRequests::AcceptInvite() {
    RequestBoard* r = requests();
    if (!r) return;
    hide(parentOf(r->invitor_Name.get()));
    if (PlayerController* inviter = mainBodyOf(r->invitor_userid))
        sendRequest(*inviter, CharacterCalls::Target_Accept_invite, clientOf(world()));
    answerFriendRequest(world(), r->invitor_userid, true);
}

void PlayerRequests::RejectInvite() {
    RequestBoard* r = requests();
    if (!r) return;
    hide(parentOf(r->invitor_Name.get()));
    if (PlayerController* inviter = mainBodyOf(r->invitor_userid))
        sendRequest(*inviter, CharacterCalls::Target_Reject_invite, clientOf(world()));
    answerFriendRequest(world(), r->invitor_userid, false);
}

// ---------------------------------------------------------------- control request

void PlayerRequests::Duoshe() {
    Duosheforfriend(chosenUserId());
}

// Only the question goes out here; the bodies change hands when the other side runs
// AcceptDuoshe(). Without the target's main body nothing is noted or shown.
void PlayerRequests::Duosheforfriend(const std::string& invite_target_Userid) {
    RequestBoard* r = requests();
    PlayerController* target = mainBodyOf(invite_target_Userid);
    if (!r || !target) return;
    sendRequest(*target, CharacterCalls::IgotDuoshe, clientOf(world()));
    RequestBoard::addOnce(r->askedForControl, invite_target_Userid);
    show(r->invite_confirm_Duoshe.get());
}

void PlayerRequests::AcceptDuoshe() {
    RequestBoard* r = requests();
    UIManager* board = UIManager::Instance(world());
    if (!r || !board) return;
    // The question closes first, even when the request cannot be granted below.
    hide(parentOf(r->invitor_duoshe_Name.get()));
    PlayerController* asker = mainBodyOf(r->invitor_userid);
    // A player steering someone else's pair has no pair of its own to give.
    if (!asker || board->ThirdPlayer || r->bodiesHandedOver) return;
    sendRequest(*asker, CharacterCalls::Target_Accept_Duoshe, clientOf(world()));
    show(r->CancelDuosheButton.get());
    // Set before the bodies go: from here on watchHandOver() treats this player as the giver, and
    // a second acceptance is refused until it clears the flag.
    r->bodiesHandedOver = true;
    // The main body first: its rebinding on the taker saves the taker's own pair.
    PlayerController* main = board->FirstPlayer.get();
    PlayerController* clone = board->SecondPlayer.get();
    if (main) main->startrpccontroller();
    if (clone && clone != main) clone->startrpccontroller();
}

void PlayerRequests::RejectDuoshe() {
    RequestBoard* r = requests();
    if (!r) return;
    hide(parentOf(r->invitor_duoshe_Name.get()));
    if (PlayerController* asker = mainBodyOf(r->invitor_userid))
        sendRequest(*asker, CharacterCalls::Target_Reject_Duoshe, clientOf(world()));
}

// Serves both sides. The taker's FirstPlayer and SecondPlayer are the borrowed pair while its own
// waits in ThirdPlayer and FourthPlayer; the giver's still name its own pair. So the calls go to
// the handed bodies from either side.
void PlayerRequests::CancelDuoshe() {
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    // Both bodies are read before the first call is handled here: handling it restores the
    // taker's own pair, and the second call must still reach the handed clone.
    PlayerController* main = board->FirstPlayer.get();
    PlayerController* clone = board->SecondPlayer.get();
    for (PlayerController* body : {main, clone})
        if (body)
            if (auto* view = body->gameObject().getComponent<NetworkView>())
                view->send(CharacterCalls::Cancel_Duoshe, net::RpcTarget::All);
}

// ---------------------------------------------------------------- look and hammer requests

void PlayerRequests::wantskinfromu() {
    Canugivemeskin(chosenUserId());
}

void PlayerRequests::wantchuizifromu() {
    Canugivemechuizi(chosenUserId());
}

// The look and the hammer ask and answer alike; this is what differs.
struct PlayerRequests::LookKind {
    // Members rather than values: each pointer picks a field of whichever player or board is at
    // hand, so one askForLook() and one answerLook() serve both kinds.
    bool PlayerController::*custom;
    bool PlayerController::*locked;
    Ref<GameObject> RequestBoard::*askPanel;
    Ref<GameObject> RequestBoard::*question;  // the asked player's panel, by its name text
    std::string RequestBoard::*asker;
    std::vector<std::string> RequestBoard::*asked;
    const char *noCustom, *isLocked, *waiting;
    const CharacterCalls::Request *ask, *accept, *reject;
};

// Filled by position in LookKind's order. Several neighbours share a type (custom and locked,
// askPanel and question, the three calls), so a swapped pair would still compile and could, say,
// send a refusal for an acceptance.
const PlayerRequests::LookKind PlayerRequests::kSkin{&PlayerController::usecustomcharacter,
                                                     &PlayerController::skinlocked,
                                                     &RequestBoard::skin_invite_confirm,
                                                     &RequestBoard::skin_inviter,
                                                     &RequestBoard::whowantmyskin,
                                                     &RequestBoard::askedForSkin,
                                                     "别闹，对方没有自定义皮肤",
                                                     "对方皮肤锁定中无法索取",
                                                     "已向对方索取皮肤，等待回应",
                                                     &CharacterCalls::wantmyskin,
                                                     &CharacterCalls::Target_Accept_skin,
                                                     &CharacterCalls::Target_Reject_skin};

// The hammer's counterpart of each kSkin entry, in the same positions; a new LookKind member needs
// a value in both.
const PlayerRequests::LookKind PlayerRequests::kHammer{&PlayerController::usecustomchuizi,
                                                       &PlayerController::chuizilocked,
                                                       &RequestBoard::chuizi_invite_confirm,
                                                       &RequestBoard::chuizi_inviter,
                                                       &RequestBoard::whowantmychuizi,
                                                       &RequestBoard::askedForHammer,
                                                       "别闹，对方没有自定义锤子",
                                                       "对方锤子锁定中无法索取",
                                                       "已向对方索取锤子，等待回应",
                                                       &CharacterCalls::wantmychuizi,
                                                       &CharacterCalls::Target_Accept_chuizi,
                                                       &CharacterCalls::Target_Reject_chuizi};

void PlayerRequests::askForLook(const LookKind& kind, const std::string& targetUserId) {
    RequestBoard* r = requests();
    PlayerController* target = mainBodyOf(targetUserId);
    UIManager* board = UIManager::Instance(world());
    if (!r || !target || !board) return;
    GameObject* panel = (r->*kind.askPanel).get();
    const char* text = nullptr;
    // The order decides the message: a missing custom look comes before a locked one, and both are
    // told without sending anything. Only a request that passes these two reaches the block test.
    if (!(target->*kind.custom)) {
        text = kind.noCustom;
    } else if (target->*kind.locked) {
        text = kind.isLocked;
    } else if (!RequestBoard::contains(board->BlockPlayerNames, targetUserId)) {
        sendRequest(*target, *kind.ask, clientOf(world()));
        RequestBoard::addOnce(r->*kind.asked, targetUserId);
        text = kind.waiting;
    }
    if (!text) return;  // a blocked player is not asked
    setText(childOf(panel, 0), text);
    show(panel);
}

void PlayerRequests::answerLook(const LookKind& kind, bool accept) {
    RequestBoard* r = requests();
    if (!r) return;
    hide(parentOf((r->*kind.question).get()));
    if (PlayerController* asker = mainBodyOf(r->*kind.asker))
        sendRequest(*asker, accept ? *kind.accept : *kind.reject, clientOf(world()));
}

void PlayerRequests::Canugivemeskin(const std::string& invite_target_Userid) {
    askForLook(kSkin, invite_target_Userid);
}

void PlayerRequests::Canugivemechuizi(const std::string& invite_target_Userid) {
    askForLook(kHammer, invite_target_Userid);
}

void PlayerRequests::AcceptSkin() {
    answerLook(kSkin, true);
}

void PlayerRequests::AcceptChuizi() {
    answerLook(kHammer, true);
}

void PlayerRequests::RejectSkin() {
    answerLook(kSkin, false);
}

void PlayerRequests::RejectChuizi() {
    answerLook(kHammer, false);
}

static void wearPieces(World& w, const std::vector<std::string>& pieces, std::string_view call) {
    UIManager* board = UIManager::Instance(w);
    net::RealtimeClient* client = clientOf(w);
    if (pieces.empty() || !board || !client) return;
    // While another player's pair is steered, FirstPlayer is the borrowed body and the player's
    // own main body is in ThirdPlayer; the pieces must go on the own one.
    PlayerController* own =
        board->ThirdPlayer ? board->ThirdPlayer.get() : board->FirstPlayer.get();
    auto* view = own ? own->gameObject().getComponent<NetworkView>() : nullptr;
    if (!view) return;
    view->sendRpc(std::string(call), net::RpcTarget::AllBuffered,
                  net::Value::Array(pieces.begin(), pieces.end()), true);
}

void PlayerRequests::UseHisSkinNow() {
    if (RequestBoard* r = requests())
        wearPieces(world(), r->texture_Split_Spring, CharacterCalls::TransferTexture);
}

void PlayerRequests::UseHisChuiziNow() {
    if (RequestBoard* r = requests())
        wearPieces(world(), r->texture_Split_Springchuizi, CharacterCalls::TransferTexture_Chuizi);
}

// ---------------------------------------------------------------- blocking

void PlayerRequests::HideOtherPlayer(int ID) {
    std::string id = roomUserId(ID);
    PlayerController* target = mainBodyOf(id);
    RequestBoard* r = requests();
    UIManager* board = UIManager::Instance(world());
    if (!target || !r || !board) return;
    setBlocked(target, true);
    sendWithId(*target, CharacterCalls::BlockPlayer, clientOf(world()));
    // Either own body may be hooked onto the blocked player, so both let go.
    for (PlayerController* own : {board->FirstPlayer.get(), board->SecondPlayer.get()})
        if (own) own->releaseHookOn(id);
    // askForLook() consults this list, while inviteforfriend() and showChosen() read isblocked, so
    // both records are kept.
    RequestBoard::addOnce(board->BlockPlayerNames, id);
    showChosen();
}

void PlayerRequests::HideOtherPlayer() {
    // The int form takes a room position, so the chosen player's id is turned into one; -1 means
    // that player is not in the room's list and nothing happens.
    if (int i = roomIndexOf(chosenUserId()); i >= 0) HideOtherPlayer(i);
}

void PlayerRequests::ShowOtherPlayer(int ID) {
    std::string id = roomUserId(ID);
    PlayerController* target = mainBodyOf(id);
    UIManager* board = UIManager::Instance(world());
    if (!target || !board) return;
    // Datan_Shifou_Duifang_Pingbiwo: does the other player block this one too?
    if (RequestBoard::contains(board->who_Blockedme, id)) {
        // With the block mutual, this side only withdraws its own entry and says so; isblocked
        // stays set, as the other's block still stands.
        RequestBoard::remove(board->BlockPlayerNames, id);
        sendWithId(*target, CharacterCalls::Hejie_Bupingbi, clientOf(world()));
    } else {
        setBlocked(target, false);
        sendWithId(*target, CharacterCalls::ShowPlayer, clientOf(world()));
        RequestBoard::remove(board->BlockPlayerNames, id);
    }
    showChosen();
}

void PlayerRequests::ShowOtherPlayer() {
    if (int i = roomIndexOf(chosenUserId()); i >= 0) ShowOtherPlayer(i);
}

// ---------------------------------------------------------------- vote kick

void PlayerRequests::IwannaVote() {
    RequestBoard* r = requests();
    net::RealtimeClient* client = clientOf(world());
    std::string id = chosenUserId();
    if (!r || !client || id.empty()) return;
    // Kept here as well as the id, because the result panel shows the name when the player may
    // already have left the list.
    voteKickName_.clear();
    for (const auto& p : client->players())
        if (p.userId == id) voteKickName_ = p.nickname;
    // The id is fixed here, so VoteStart() still aims at this player if the chosen one changes
    // meanwhile.
    r->Vote_Kick_Userid = id;
    setText(r->vote_playername.get(),
            net::escapeMarkup(net::cutToUtf16Units(voteKickName_, kShownNameUnits)));
    show(r->Votesystem.get());
}

void PlayerRequests::VoteStart() {
    RequestBoard* r = requests();
    net::RealtimeClient* client = clientOf(world());
    UIManager* board = UIManager::Instance(world());
    // The waiting panel doubles as the mark of a running vote: while it is shown no second one
    // starts, and countDown() and onVoteKickEnded() give no result once it is gone.
    if (!r || !client || !board || shown(r->waitingforvoterresult.get())) return;
    // 0 stands for not found: a player who has left since the panel opened cannot be voted on.
    int targetActor = 0;
    for (const auto& p : client->players())
        if (p.userId == r->Vote_Kick_Userid) targetActor = p.actor;
    PlayerController* own = mainBodyOf(client->userId());
    if (targetActor == 0 || !own) return;
    std::string reason;
    if (GameObject* field = r->vote_reason.get()) {
        if (auto* input = field->getComponent<InputField>())
            reason = input->text();
        else if (auto* text = field->getComponent<UiText>())
            reason = text->text();
    }
    // This call carries the names and the reason to the other players; the vote itself is opened
    // separately, through the client.
    if (auto* view = own->gameObject().getComponent<NetworkView>())
        view->send(CharacterCalls::I_Got_Vote_Invite, net::RpcTarget::Others, client->nickname(),
                   voteKickName_, reason, client->userId());
    client->startVoteKick(targetActor, reason);
    hide(r->Votesystem.get());
    // The display starts at 1; onVoteKickProgress() later replaces it with the reported count.
    r->Be_Agreedtimes = 1;
    setText(r->be_Agreed_Vote.get(), "1");
    voteReachedNeeded_ = false;
    show(r->waitingforvoterresult.get());
    // The direct call shows 30 and leaves 29; the repeats show 29, 28 and so on, and the
    // thirtieth, which shows 0, ends the wait as failed.
    r->time_CountDown_Int = kVoteSeconds;
    countDown();
    invokeRepeating("countDown", 1, 1, [this] { countDown(); });
}

void PlayerRequests::countDown() {
    RequestBoard* r = requests();
    if (!r) return;
    setText(r->time_CountDown.get(), std::to_string(r->time_CountDown_Int));
    // The panel may have been closed elsewhere, as onVoteKickEnded() does; the repeat then ends
    // itself without a result.
    if (!shown(r->waitingforvoterresult.get())) {
        cancelInvoke("countDown");
        return;
    }
    if (r->time_CountDown_Int > 0) {
        --r->time_CountDown_Int;
        return;
    }
    hide(r->waitingforvoterresult.get());
    show(r->Vote_Fail.get());
    cancelInvoke("countDown");
}

void PlayerRequests::AgreeVote() {
    RequestBoard* r = requests();
    net::RealtimeClient* client = clientOf(world());
    if (!r) return;
    hide(r->IgotVote.get());
    // Agreement is addressed to the actor who started the vote; with 0 there is nobody to address.
    // The panel closes either way.
    if (client && r->voterActor != 0) client->agreeVoteKick(r->voterActor);
}

// Disagreeing only closes the panel; nothing is sent from here.
void PlayerRequests::Disgree() {
    if (RequestBoard* r = requests()) hide(r->IgotVote.get());
}

void PlayerRequests::onVoteKickProgress(int voter, int, int agreed, int needed,
                                        const std::string&) {
    RequestBoard* r = requests();
    net::RealtimeClient* client = clientOf(world());
    if (!r || !client || voter != client->localActor()) return;
    r->Be_Agreedtimes = agreed;
    setText(r->be_Agreed_Vote.get(), std::to_string(agreed));
    // Remembered because the end may be reported without a ban although enough players agreed;
    // onVoteKickEnded() takes either as success.
    if (agreed >= needed) voteReachedNeeded_ = true;
}

void PlayerRequests::onVoteKickEnded(int voter, int, bool banned) {
    RequestBoard* r = requests();
    net::RealtimeClient* client = clientOf(world());
    if (!r || !client || voter != client->localActor()) return;
    // Once the countdown has closed the waiting panel its result stands, and a later end changes
    // nothing.
    if (!shown(r->waitingforvoterresult.get())) return;
    hide(r->waitingforvoterresult.get());
    cancelInvoke("countDown");
    if (banned || voteReachedNeeded_) {
        setText(r->be_vote_Player_UI_Result.get(),
                net::escapeMarkup(net::cutToUtf16Units(voteKickName_, kShownNameUnits)));
        show(r->Vote_Success.get());
    } else {
        show(r->Vote_Fail.get());
    }
}

// ---------------------------------------------------------------- the standing hand-over

void PlayerRequests::steerOwnPairAgain() {
    UIManager* board = UIManager::Instance(world());
    if (!board || !board->ThirdPlayer) return;
    // The own pair moves back over the borrowed one. ThirdPlayer must be emptied afterwards, since
    // a set ThirdPlayer is what marks this player as a taker. Steering comes last because it works
    // on the restored slots.
    board->FirstPlayer = board->ThirdPlayer;
    board->SecondPlayer = board->FourthPlayer;
    board->ThirdPlayer = {};
    board->FourthPlayer = {};
    steer(board->FirstPlayer.get(), board->SecondPlayer.get());
}

void PlayerRequests::watchHandOver() {
    RequestBoard* r = requests();
    UIManager* board = UIManager::Instance(world());
    if (!r || !board) return;
    // The taker: the other pair is gone with its player (left, kicked), or its main body died.
    if (board->ThirdPlayer) {
        // FirstPlayer is the borrowed main body here. When it is null there is no body left to
        // send Cancel_Duoshe on, so the own pair is restored locally; a dead body that still
        // exists can carry the call.
        PlayerController* main = board->FirstPlayer.get();
        if (!main) {
            steerOwnPairAgain();
            r->controlGrantedBy.clear();
            hide(r->CancelDuosheButton.get());
        } else if (main->My_Character == Player_Status::Dead) {
            CancelDuoshe();
        }
        return;
    }
    // The giver: its bodies came back (handed back, or the taker left and the room returned
    // them), so it steers its own main body again.
    if (r->bodiesHandedOver) {
        PlayerController* main = board->FirstPlayer.get();
        auto* view = main ? main->gameObject().getComponent<NetworkView>() : nullptr;
        if (!view) return;
        // Right after AcceptDuoshe() the body may still be this player's own, which must not pass
        // for its return. So "mine" counts only once "not mine" has been seen: the frames mine,
        // mine, not mine, mine end the hand-over at the fourth.
        if (!view->isMine()) {
            handOverSeen_ = true;
        } else if (handOverSeen_) {
            handOverSeen_ = false;
            r->bodiesHandedOver = false;
            hide(r->CancelDuosheButton.get());
            steer(main, board->SecondPlayer.get());
        }
    }
}

void PlayerRequests::frameStep() {
    // The service may be set up after this component starts, so registering is tried every frame
    // until it succeeds, and then no more. listening_ also tells onDestroy() whether there is
    // something to remove.
    if (!listening_)
        if (auto* s = world().findService<RealtimeService>(); s && s->configured()) {
            s->client().addListener(this);
            listening_ = true;
        }
    watchHandOver();
    showChosen();  // players come, go and are blocked while the panel stands
}

// ---------------------------------------------------------------- buttons

void PlayerRequests::bindButtons() {
    using Op = void (PlayerRequests::*)();
    // Op's type picks the overload without arguments for Addfriend, HideOtherPlayer and
    // ShowOtherPlayer. The paths are relative to this object.
    static const std::pair<const char*, Op> kButtons[] = {
        {"Target/Previous", &PlayerRequests::previousTarget},
        {"Target/Next", &PlayerRequests::nextTarget},
        {"Target/Addfriend", &PlayerRequests::Addfriend},
        {"Target/Duoshe", &PlayerRequests::Duoshe},
        {"Target/wantskinfromu", &PlayerRequests::wantskinfromu},
        {"Target/wantchuizifromu", &PlayerRequests::wantchuizifromu},
        {"Target/HideOtherPlayer", &PlayerRequests::HideOtherPlayer},
        {"Target/ShowOtherPlayer", &PlayerRequests::ShowOtherPlayer},
        {"Target/IwannaVote", &PlayerRequests::IwannaVote},
        {"InvitePanel/Accept", &PlayerRequests::AcceptInvite},
        {"InvitePanel/Reject", &PlayerRequests::RejectInvite},
        {"DuoshePanel/Accept", &PlayerRequests::AcceptDuoshe},
        {"DuoshePanel/Reject", &PlayerRequests::RejectDuoshe},
        {"CancelDuosheButton", &PlayerRequests::CancelDuoshe},
        {"SkinPanel/Accept", &PlayerRequests::AcceptSkin},
        {"SkinPanel/Reject", &PlayerRequests::RejectSkin},
        {"ChuiziPanel/Accept", &PlayerRequests::AcceptChuizi},
        {"ChuiziPanel/Reject", &PlayerRequests::RejectChuizi},
        {"SkinResult/UseHisSkinNow", &PlayerRequests::UseHisSkinNow},
        {"ChuiziResult/UseHisChuiziNow", &PlayerRequests::UseHisChuiziNow},
        {"Votesystem/VoteStart", &PlayerRequests::VoteStart},
        {"IgotVote/AgreeVote", &PlayerRequests::AgreeVote},
        {"IgotVote/Disgree", &PlayerRequests::Disgree},
    };
    for (const auto& [path, op] : kButtons) {
        Transform* t = transform().find(path);
        Button* button = t ? t->gameObject().getComponent<Button>() : nullptr;
        if (!button) continue;
        Op action = op;
        uint64_t id = button->onClick.addListener([this, action](auto&&...) { (this->*action)(); });
        bindings_.push_back({Ref<Button>(button), id});
    }
}

// The HUD's own buttons for the requests: the personal-info panel's and the player list's.
void PlayerRequests::bindHudButtons() {
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    auto bind = [this](GameObject* handle, std::function<void()> action) {
        Button* button = handle ? handle->getComponent<Button>() : nullptr;
        if (!button) return;
        uint64_t id = button->onClick.addListener([action](auto&&...) { action(); });
        // Held as a Ref, so that a button destroyed earlier reads as null in onDestroy().
        bindings_.push_back({Ref<Button>(button), id});
    };
    bind(board->addfriend.get(), [this] { Addfriend(); });
    bind(board->block.get(), [this] { HideOtherPlayer(); });
    bind(board->unblock.get(), [this] { ShowOtherPlayer(); });
    // Player list rows: number, slot, block, slot, unblock.
    if (GameObject* list = board->Allplayers_UI.get())
        for (int i = 0; i < list->transform().childCount(); ++i) {
            Transform* row = list->transform().child(i);
            // Child 4 is read below, so a row needs at least five children; a shorter one is left
            // alone. The row number i goes on as a room position, so the rows must stand in the
            // order of the client's player list.
            if (row->childCount() > 4) {
                bind(&row->child(2)->gameObject(), [this, i] { HideOtherPlayer(i); });
                bind(&row->child(4)->gameObject(), [this, i] { ShowOtherPlayer(i); });
            }
        }
    // The panels address the player the personal-info panel shows.
    Ref<PlayerRequests> self(this);
    // index counts the bodies in AllPlayers, chosen_ only the other players' main bodies, so the
    // user id links the two: either body of a player leads to that player. The own id is not among
    // the others, and then chosen_ stays as it was. The label follows at the next frameStep().
    personalInfo_ = board->personalInfoShown.addListener([self](int index) {
        PlayerRequests* me = self.get();
        UIManager* b = me ? UIManager::Instance(me->world()) : nullptr;
        if (!b || index < 0 || index >= static_cast<int>(b->AllPlayers.size())) return;
        PlayerController* shown = b->AllPlayers[index].get();
        auto others = me->otherMainBodies();
        for (size_t i = 0; i < others.size(); ++i)
            if (shown && others[i]->My_UserID == shown->My_UserID)
                me->chosen_ = static_cast<int>(i);
    });
}

void PlayerRequests::start() {
    bindButtons();
    bindHudButtons();
    showChosen();
}

void PlayerRequests::onDestroy() {
    if (UIManager* board = UIManager::Instance(world()); board && personalInfo_)
        board->personalInfoShown.removeListener(personalInfo_);
    for (Binding& b : bindings_)
        if (Button* button = b.button.get()) button->onClick.removeListener(b.id);
    // The client was given a plain pointer to this object, so it must drop it before the object
    // goes.
    if (listening_)
        if (auto* s = world().findService<RealtimeService>(); s && s->configured())
            s->client().removeListener(this);
}

}  // namespace hh
