/*
 * Runs a mine from its placing on a spot to its blast and replacement. `ChangeParent` hangs it
 * under a spot of its field, and the field treats a spot with a child as taken. `Boom` reaches
 * every copy as `BoomDilei`, after which the host alone waits, asks the field for a new mine and
 * destroys this one.
 */
#include "Dilei.h"

#include "BlastParts.h"
#include "Dileiregion.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "room/board/UIManager.h"

namespace hh {

// An index outside the board's list gives null, including the -1 that `order` starts with, so
// callers must test the result.
Dileiregion* mineField(World& world, int order) {
    UIManager* board = UIManager::Instance(world);
    if (!board || order < 0 || order >= static_cast<int>(board->boom_region.size())) return nullptr;
    GameObject* field = board->boom_region[static_cast<size_t>(order)].get();
    return field ? field->getComponent<Dileiregion>() : nullptr;
}

void Dilei::visitFields(FieldVisitor& v) {
    v.field("boom", boom);
    v.field("order", order);
}

void Dilei::awake() {
    NetworkView* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handle(kBoomDilei, [this] { BoomDilei(); });
    view->handle(kAgainBoom, [this] { AgainBoom(); });
    view->handle(kParentChange, [this](int o, int id) { Parent_Change(o, id); });
}

// Without a network view the call runs locally. It is recognised by address, so pass the class
// constant itself and not a copy.
void Dilei::send(const RemoteCall<>& call) {
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::All);
    else if (&call == &kBoomDilei)
        BoomDilei();
    else
        AgainBoom();
}

void Dilei::Boom() {
    send(kBoomDilei);
}

void Dilei::BoomDilei() {
    // Several characters thrown by one blast each set it off; it goes off once.
    if (exploded) return;
    exploded = true;
    blastparts::showBlast(*this, 0, "Boom", boom, false);
    // The mine hangs under a spot and the spot under the field, so the field is two parents up.
    // Its `Order` is stored now for `Hideboom` to find the field again.
    Transform* spot = transform().parent();
    Transform* field = spot ? spot->parent() : nullptr;
    if (auto* region = field ? field->gameObject().getComponent<Dileiregion>() : nullptr)
        order = region->Order;
    if (!roomstate::isMasterClient(world())) return;
    startSequence().wait(kRemoveSeconds).then([this] { Hideboom(); });
}

void Dilei::Hideboom() {
    // Asked again because the host may have changed during the 0.6 s wait.
    if (!roomstate::isMasterClient(world())) return;
    // Still on its spot while the new mine is placed, so the new one lands elsewhere.
    if (Dileiregion* region = mineField(world(), order)) region->Reborn();
    roomstate::destroy(gameObject());
}

void Dilei::BoomHide() {
    if (auto* surface = gameObject().getComponent<Collider2D>()) surface->setEnabled(false);
    if (GameObject* blast = blastparts::childObject(gameObject(), 0)) blast->setActive(false);
    if (!roomstate::isMasterClient(world())) return;
    startSequence().wait(kRearmSeconds).then([this] { send(kAgainBoom); });
}

void Dilei::AgainBoom() {
    if (auto* surface = gameObject().getComponent<Collider2D>()) surface->setEnabled(true);
}

void Dilei::ChangeParent(int Order, int id) {
    // Applied here at once: the spot counts as taken for the field's next try.
    Parent_Change(Order, id);
    // Buffered, so players who join later also hang the mine on its spot. This copy is left out
    // because it has already done so.
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(kParentChange, net::RpcTarget::OthersBuffered, Order, id);
}

void Dilei::Parent_Change(int Order, int id) {
    Dileiregion* region = mineField(world(), Order);
    if (!region) return;
    Transform& field = region->transform();
    if (id < 0 || id >= field.childCount()) return;  // a spot from a peer that is not there
    Transform* spot = field.child(id);
    // A repeated call for the same spot changes nothing.
    if (transform().parent() != spot) transform().setParent(spot, true);
}

}  // namespace hh
