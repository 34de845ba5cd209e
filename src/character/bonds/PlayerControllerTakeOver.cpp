// Handing both bodies to another player, who steers them as puppets, and taking them back.
#include "character/look/CharacterLook.h"
#include "character/model/MainBodies.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/RequestBoard.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;

namespace {

int localActorOf(const PlayerController& pc) {
    auto* s = pc.world().findService<RealtimeService>();
    return s && s->configured() ? s->client().localActor() : 0;
}

void setLayers(PlayerController& pc, int body, int hammer) {
    if (pc.gameObject().layer() != body) pc.gameObject().setLayer(body);
    if (GameObject* h = pc.HammerObj.get(); h && h->layer() != hammer) h->setLayer(hammer);
}

// The body and its anchor go to `actor` together: the anchor is a networked object of its own.
void giveBodyTo(PlayerController& pc, int actor) {
    if (GameObject* anchor = pc.Archorpoint.get())
        if (auto* view = anchor->getComponent<NetworkView>()) view->transferOwnership(actor);
    if (auto* view = pc.gameObject().getComponent<NetworkView>()) view->transferOwnership(actor);
}

// The local player asked this body's player for control and has not been refused.
bool controlWasAsked(const PlayerController& pc) {
    RequestBoard* requests = RequestBoard::Instance(pc.world());
    return requests && (RequestBoard::contains(requests->askedForControl, pc.My_UserID) ||
                        requests->controlGrantedBy == pc.My_UserID);
}

}  // namespace

int PlayerController::firstOwnerActor() const {
    Transform* group = transform().parent() ? transform().parent()->parent() : nullptr;
    auto* view = group ? group->gameObject().getComponent<NetworkView>() : nullptr;
    return view ? view->owner() : platform_->ownerActorNumber();
}

void PlayerController::startrpccontroller() {
    RequestBoard* requests = RequestBoard::Instance(world());
    PlayerController* asker =
        requests ? mainBodyOf(UIManager.get(), requests->invitor_userid) : nullptr;
    if (asker) giveBodyTo(*this, asker->platform().ownerActorNumber());
    platform_->call<CharacterCalls::Controllerupdate>(net::RpcTarget::All);
}

void PlayerController::Controllerupdate() {
    if (!platform_->isMine() || !UIManager) return;
    // Bodies handed over unasked would take this player's controls away from its own pair.
    if (firstOwnerActor() == localActorOf(*this) || !controlWasAsked(*this)) return;
    hh::UIManager& board = *UIManager;
    if (!IsBenti) {
        board.FirstPlayer = First_player;
        board.SecondPlayer = Ref<PlayerController>(this);
        return;
    }
    // The taker's own pair waits aside, unless it is already waiting there.
    if (!board.ThirdPlayer) {
        board.ThirdPlayer = board.FirstPlayer;
        board.FourthPlayer = board.SecondPlayer;
        for (PlayerController* own : {board.ThirdPlayer.get(), board.FourthPlayer.get()}) {
            if (!own) continue;
            if (own->Is_Actived) own->SwitchCharacter();
            setLayers(*own, layers::PlayerOther, layers::HammerOther);
        }
    }
    board.FirstPlayer = Ref<PlayerController>(this);
    board.SecondPlayer = Second_player;
    PlayerController* clone = Second_player.get();
    if (!Is_Actived && !(clone && clone->Is_Actived && clone->gameObject().activeSelf()))
        Is_Actived = true;
    setLayers(*this, layers::PlayerActive, layers::HammerActive);
}

void PlayerController::Cancel_Duoshe() {
    if (!platform_->isMine() || !UIManager) return;
    int first = firstOwnerActor();
    // One of this player's own bodies: there is nothing to give back.
    if (first == 0 || first == localActorOf(*this)) return;
    giveBodyTo(*this, first);
    hh::UIManager& board = *UIManager;
    if (PlayerController* own = board.ThirdPlayer.get()) {
        board.FirstPlayer = board.ThirdPlayer;
        board.SecondPlayer = board.FourthPlayer;
        if (PlayerController* clone = board.FourthPlayer.get(); clone && clone->Is_Actived)
            clone->SwitchCharacter();
        if (!own->Is_Actived) own->SwitchCharacter();
        setLayers(*own, layers::PlayerActive, layers::HammerActive);
        board.ThirdPlayer = {};
        board.FourthPlayer = {};
    }
    if (RequestBoard* requests = RequestBoard::Instance(world())) {
        if (requests->controlGrantedBy == My_UserID) requests->controlGrantedBy.clear();
        hide(requests->CancelDuosheButton.get());
    }
    platform_->call<CharacterCalls::Hideduoshe>(net::RpcTarget::All);
}

void PlayerController::Hideduoshe() {
    if (!platform_->isMine() || !IsBenti) return;
    if (RequestBoard* requests = RequestBoard::Instance(world()))
        hide(requests->CancelDuosheButton.get());
}

}  // namespace hh
