/*
 * Keeps one holder's user id and nickname in step across the room and shows the name on a label. A
 * main body entering the trigger makes its own device send the calls; the handlers bound in awake
 * then change the state on each device that receives them. The view's owner repeats the settled
 * holder after a take and clears one who has not finished. Without a NetworkView a take is applied
 * directly.
 */
#include "Daoluanzhe.h"

#include "LatestCall.h"
#include "TroublemakerCalls.h"
#include "character/model/MainBodies.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "level/objects/RoomState.h"
#include "level/scenery/LabelText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/TextMesh.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

constexpr float kSettleSeconds = 0.5f;

}  // namespace

void Daoluanzhe::visitFields(FieldVisitor& v) {
    v.field("Daoluanzhe_Name", Daoluanzhe_Name);
    v.field("Daoluanzhe_UserID", Daoluanzhe_UserID);
    v.field("count", count);
}

void Daoluanzhe::awake() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handleWithSender(kUpdateDaoluanzhe, [this](const std::string& id, const std::string& nick,
                                                     const net::RpcSender& sender) {
        net::RealtimeClient& client = world().service<RealtimeService>().client();
        // A player takes the seat for themselves; only the host may name anyone else.
        if (sender.actor != 0 && sender.userId != id && sender.actor != client.masterClient())
            return;
        // A send-back comes just before its taker's update, from the same sender.
        UIManager* board = UIManager::Instance(world());
        PlayerController* me = board ? board->FirstPlayer.get() : nullptr;
        // Reached only after the sender check above, so a refused take does not release a
        // send-back waiting from that actor.
        if (auto* calls = me ? me->gameObject().getComponent<TroublemakerCalls>() : nullptr)
            calls->seatTakenBy(sender.actor);
        UpdateDaoluanzhe(id, labeltext::fromPeer(nick));
    });
    view->handleWithSender(kClearDaoluanzhe, [this](const net::RpcSender& sender) {
        net::RealtimeClient& client = world().service<RealtimeService>().client();
        if (sender.actor != 0 && sender.actor != client.masterClient() &&
            sender.actor != client.localActor())
            return;
        ClearDaoluanzhe();
    });
}

bool Daoluanzhe::ownedHere() const {
    auto* view = gameObject().getComponent<NetworkView>();
    return !view || view->isMine();
}

void Daoluanzhe::UpdateDaoluanzhe(const std::string& userId, const std::string& nickname) {
    // The repeat sent by Settle comes back here with the same id and nickname, so changed is false
    // and no further repeat is scheduled.
    bool changed = userId != Daoluanzhe_UserID || nickname != nickname_;
    Daoluanzhe_UserID = userId;
    nickname_ = nickname;
    labeltext::set(Daoluanzhe_Name.get(), nickname);
    labeltext::setColor(Daoluanzhe_Name.get(), Color::fromBytes(255, 0, 0, 255));
    // Two players taking the seat in the same moment each see their own take first. The owner
    // repeats the holder it ended with, so every screen ends with the same one.
    if (changed && ownedHere() && roomstate::inRoom(world()))
        invoke("Settle", kSettleSeconds, [this] { sendBuffered(false); });
}

void Daoluanzhe::ClearDaoluanzhe() {
    Daoluanzhe_UserID.clear();
    nickname_.clear();
    // A Settle left waiting would read the fields just emptied and send an update naming nobody.
    cancelInvoke("Settle");
    labeltext::set(Daoluanzhe_Name.get(), kNobody);
    labeltext::setColor(Daoluanzhe_Name.get(), Color::fromBytes(0, 0, 0, 255));
}

void Daoluanzhe::sendBuffered(bool clear) {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view)
        clear ? ClearDaoluanzhe() : UpdateDaoluanzhe(Daoluanzhe_UserID, nickname_);
    else if (clear)
        sendLatest(*view, kClearDaoluanzhe);
    else
        sendLatest(*view, kUpdateDaoluanzhe, Daoluanzhe_UserID, nickname_);
}

PlayerController* Daoluanzhe::mainBodyOf(const std::string& userId) const {
    return hh::mainBodyOf(UIManager::Instance(world()), userId);
}

void Daoluanzhe::onTriggerEnter(Collider2D& other) {
    auto* pc = other.gameObject().getComponent<PlayerController>();
    // Only the device that owns the main body goes on, so one entry does not make every screen
    // send the calls.
    if (!pc || !pc->IsBenti || !pc->platform().isMine()) return;
    // Must go out before the seat update: the receiver checks that it still holds the seat, which
    // fails once the new id is stored.
    if (PlayerController* holder = mainBodyOf(Daoluanzhe_UserID);
        holder && holder->characterarrived)
        TroublemakerCalls::send(*holder, TroublemakerCalls::kRebornbydaoluanzhe);
    std::string nick = pc->NickName ? pc->NickName->text() : std::string();
    if (auto* view = gameObject().getComponent<NetworkView>())
        sendLatest(*view, kUpdateDaoluanzhe, pc->My_UserID, nick);
    else
        UpdateDaoluanzhe(pc->My_UserID, nick);
    // Sent after the update because Newdaoluanzhe ignores a character whose id is not yet the
    // seat's.
    TroublemakerCalls::send(*pc, TroublemakerCalls::kNewdaoluanzhe);
}

void Daoluanzhe::frameStep() {
    if (!ownedHere() || !roomstate::inRoom(world()) || Daoluanzhe_UserID.empty()) return;
    // Steps 1 to 599 only count; the 600th resets count and checks the holder. A holder whose main
    // body is not found is cleared too.
    if (++count < kLapseFrames) return;
    count = 0;
    PlayerController* holder = mainBodyOf(Daoluanzhe_UserID);
    if (!holder || !holder->characterarrived) sendBuffered(true);
}

}  // namespace hh
