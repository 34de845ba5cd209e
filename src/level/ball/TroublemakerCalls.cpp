/*
 * Handles two calls sent to a character's NetworkView, acting only where this device owns that
 * main body. A send-back runs in two steps: rebornbydaoluanzhe notes the sender, and Daoluanzhe's
 * update handler then calls seatTakenBy, which carries it out if the actor matches. The
 * announcement is made only when the seat already names this player.
 */
#include "TroublemakerCalls.h"

#include "Daoluanzhe.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/UIManager.h"

namespace hh {

void TroublemakerCalls::send(PlayerController& character, const RemoteCall<>& call) {
    if (auto* view = character.gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::All);
}

void TroublemakerCalls::awake() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handleWithSender(kRebornbydaoluanzhe, [this](const net::RpcSender& sender) {
        rebornbydaoluanzhe(sender.actor);
    });
    view->handle(kNewdaoluanzhe, [this] { Newdaoluanzhe(); });
}

PlayerController* TroublemakerCalls::ownedMainBody() const {
    auto* pc = gameObject().getComponent<PlayerController>();
    return pc && pc->IsBenti && pc->platform().isMine() ? pc : nullptr;
}

Daoluanzhe* TroublemakerCalls::seat() const {
    return world().findFirst<Daoluanzhe>(true);
}

void TroublemakerCalls::rebornbydaoluanzhe(int senderActor) {
    PlayerController* pc = ownedMainBody();
    Daoluanzhe* s = seat();
    // Only the seat's holder who has finished can be displaced.
    if (!pc || !s || s->Daoluanzhe_UserID != pc->My_UserID || !pc->characterarrived) return;
    // Only noted here; a later accepted call from another sender replaces it, so at most one
    // send-back is waiting.
    pendingFrom_ = senderActor;
}

void TroublemakerCalls::seatTakenBy(int senderActor) {
    PlayerController* pc = ownedMainBody();
    if (!pc || pendingFrom_ != senderActor) return;
    // Cleared first so that one call gives one send-back; a further update from the same actor no
    // longer matches.
    pendingFrom_ = -1;
    sendBack(*pc);
}

void TroublemakerCalls::sendBack(PlayerController& owned) {
    PlayerController* pc = &owned;
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    board->Guanbifenshen();
    board->Reborned();
    if (GameObject* start = board->StartPoint.get()) {
        Vec3 to = start->transform().position();
        Vec3 d = pc->transform().position() - to;
        // Compares the squared distance, so 1e-10 means 0.00001 units; closer than that counts as
        // already at the start. Otherwise the transform and the platform body are both moved, to
        // the same point.
        if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) {
            pc->transform().setPosition(to);
            pc->platform().moveBodyTo(to.xy());
        }
    }
    pc->FenshenDakai = false;
    if (GameObject* notice = board->daoluanbeiti_Notice.get()) notice->setActive(true);
}

void TroublemakerCalls::Newdaoluanzhe() {
    PlayerController* pc = ownedMainBody();
    Daoluanzhe* s = seat();
    if (!pc || !s || s->Daoluanzhe_UserID != pc->My_UserID) return;
    auto& realtime = world().service<RealtimeService>();
    if (!realtime.configured() || !realtime.client().inRoom()) return;
    pc->announceInRoomChat(realtime.client().roomName(), kAnnouncement);
}

}  // namespace hh
