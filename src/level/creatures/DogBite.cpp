/*
 * Keeps both halves of a hold in step: the flags on the character and the joint on the dog. The
 * local calls change this copy first and, if that worked, send a buffered call; the handlers make
 * the matching change elsewhere without sending again. A dog travels as its index in the board's
 * list.
 */
#include "DogBite.h"

#include "Dog.h"
#include "character/model/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/net/world/NetworkView.h"
#include "room/board/UIManager.h"

namespace hh {

namespace {
// The bitten character's side of a dog's hold, on the character's networked object.
constexpr RemoteCall<int32_t> kBiteme{"Biteme"};
constexpr RemoteCall<> kIleavedog{"Ileavedog"};
constexpr RemoteCall<int32_t> kFenshenleavedog{"Fenshenleavedog"};
}  // namespace

PlayerController* DogBite::character() const {
    return gameObject().getComponent<PlayerController>();
}

// Any index outside the list gives null, including the -1 that marks a character as not held.
Dog* DogBite::dog(int id) const {
    UIManager* board = UIManager::Instance(world());
    if (!board || id < 0 || id >= static_cast<int>(board->Dogs.size())) return nullptr;
    return board->Dogs[static_cast<size_t>(id)].get();
}

// Handlers are in place before the character's buffered calls are replayed to a newcomer.
void DogBite::awake() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handle(kBiteme, [this](int32_t id) { Biteme(id); });
    view->handle(kIleavedog, [this] { Ileavedog(); });
    view->handle(kFenshenleavedog, [this](int32_t id) { Fenshenleavedog(id); });
}

bool DogBite::bite(int dogid) {
    PlayerController* pc = character();
    Dog* d = dog(dogid);
    // Both sides must exist before either is changed. The result tells Dogbitme whether there is a
    // bite to send.
    if (!pc || !d) return false;
    pc->dogdeid = dogid;
    pc->bebitbydog = true;
    d->holdCharacter(*pc);
    return true;
}

void DogBite::Dogbitme(int dogid) {
    if (!bite(dogid)) return;
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->send(kBiteme, net::RpcTarget::OthersBuffered, dogid);
}

void DogBite::Biteme(int dogid) {
    bite(dogid);
}

bool DogBite::breakFree(PlayerController& pc) {
    // The dog is looked up before its number is cleared. A character that is already free has -1,
    // so this returns false and the callers send nothing.
    Dog* d = dog(pc.dogdeid);
    if (!d) return false;
    pc.bebitbydog = false;
    pc.dogdeid = -1;
    d->letGo();
    return true;
}

void DogBite::Leavedog() {
    PlayerController* pc = character();
    if (!pc || !breakFree(*pc)) return;
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->send(kIleavedog, net::RpcTarget::OthersBuffered);
}

void DogBite::Ileavedog() {
    if (PlayerController* pc = character()) breakFree(*pc);
}

void DogBite::FenshenLeavedog() {
    // Called on the clone; its main body carries the call to the others.
    PlayerController* clone = character();
    if (!clone) return;
    // Saved first, because breakFree resets the number to -1 and the other copies need it to find
    // the dog.
    int id = clone->dogdeid;
    if (!breakFree(*clone)) return;
    PlayerController* main = clone->First_player.get();
    auto* view = main ? main->gameObject().getComponent<NetworkView>() : nullptr;
    // Only the copy that owns the main body sends.
    if (view && view->isMine()) view->send(kFenshenleavedog, net::RpcTarget::OthersBuffered, id);
}

void DogBite::Fenshenleavedog(int id) {
    PlayerController* main = character();
    PlayerController* clone = main ? main->Second_player.get() : nullptr;
    // A second player that is the main body itself does not count as a clone, so the main body's
    // own hold is untouched.
    if (!clone || clone == main || !dog(id)) return;
    clone->bebitbydog = false;
    clone->dogdeid = -1;
    // The dog comes from the number sent, not from the clone's own field, so it is released even
    // if this copy's clone had none recorded.
    dog(id)->letGo();
}

}  // namespace hh
