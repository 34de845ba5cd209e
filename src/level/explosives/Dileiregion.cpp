/*
 * Hides the spot markers on every copy and lets the host fill random spots with mines. Whether a
 * spot is free is read from its child count, not kept in a list, so `placeOn` must hang each mine
 * on its spot before the next draw.
 */
#include "Dileiregion.h"

#include "Dilei.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

void Dileiregion::visitFields(FieldVisitor& v) {
    v.field("Amount", Amount);
    v.field("Order", Order);
    v.field("shuliang", shuliang);
}

int Dileiregion::freeSpots() const {
    int n = 0;
    for (Transform* spot : transform().children())
        if (spot->childCount() == 0) ++n;
    return n;
}

int Dileiregion::mines() const {
    return transform().childCount() - freeSpots();
}

int Dileiregion::randomSpot() {
    return world().random().range(0, transform().childCount());
}

void Dileiregion::start() {
    for (Transform* spot : transform().children())
        if (auto* sprite = spot->gameObject().getComponent<SpriteRenderer>())
            sprite->setEnabled(false);
    if (!roomstate::isMasterClient(world())) return;
    int tries = transform().childCount();
    // A draw that hits a taken spot still uses up a try. With 20 spots and an `Amount` of 12,
    // there are at most 20 draws, and the field may end with fewer than 12 mines.
    for (int i = 0; i < tries && shuliang < Amount; ++i)
        if (placeOn(randomSpot())) ++shuliang;
}

void Dileiregion::Reborn() {
    if (!roomstate::isMasterClient(world())) return;
    int tries = transform().childCount();
    // When every draw hits a taken spot, no mine is added.
    for (int i = 0; i < tries; ++i)
        if (placeOn(randomSpot())) return;
}

bool Dileiregion::placeOn(int index) {
    Transform* spot = transform().child(index);
    if (!spot || spot->childCount() > 0) return false;
    GameObject* mine =
        roomstate::create(world(), "Dilei", spot->position(), spot->localEulerZ(), true);
    auto* dilei = mine ? mine->getComponent<Dilei>() : nullptr;
    if (!dilei) {
        world().log().warning("mine field: the mine template \"Dilei\" could not be created");
        return false;
    }
    dilei->ChangeParent(Order, index);
    return true;
}

}  // namespace hh
