#include "WaittoOpendoor.h"

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/net/world/NetworkView.h"

namespace hh {

void WaittoOpendoor::visitFields(FieldVisitor& v) {
    v.field("players_Acount", players_Acount);
    v.field("needplayers", needplayers);
    v.field("Door", Door);
}

bool WaittoOpendoor::host() const {
    return roomstate::isMasterClient(world());
}

bool WaittoOpendoor::doorOpen() const {
    GameObject* door = Door.get();
    return door && door->activeSelf();
}

void WaittoOpendoor::awake() {
    if (NetworkView* view = gameObject().getComponent<NetworkView>()) {
        view->handle(kOpendoor, [this] { opendoor(); });
        view->handle(kNotopendoor, [this] { notopendoor(); });
    }
}

void WaittoOpendoor::send(const RemoteCall<>& call) {
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::AllBuffered);
    else if (&call == &kOpendoor)
        opendoor();
    else
        notopendoor();
}

void WaittoOpendoor::onTriggerEnter(Collider2D& other) {
    if (inside_.enter(other) && host()) counted();
}

void WaittoOpendoor::onTriggerExit(Collider2D& other) {
    if (inside_.leave(other) && host()) left();
}

void WaittoOpendoor::fixedStep() {
    for (int n = inside_.dropAbsent(); n > 0; --n)
        if (host()) left();
    // Not the host: the count follows who this copy sees inside, so a new host starts from it.
    if (!host()) players_Acount = inside_.size();
}

void WaittoOpendoor::counted() {
    ++players_Acount;
    if (players_Acount < needplayers || doorOpen()) return;
    // Each qualifying entry starts its own check.
    startSequence().wait(kStaySeconds).then([this] {
        if (!host() || players_Acount < needplayers || doorOpen()) return;
        send(kOpendoor);
    });
}

void WaittoOpendoor::left() {
    // A count below zero would keep the gate shut for the next group.
    if (players_Acount > 0) --players_Acount;
}

void WaittoOpendoor::opendoor() {
    if (GameObject* door = Door.get()) door->setActive(true);
    // Every copy keeps the clock; the one that is host when it runs out closes the passage.
    startSequence().wait(kOpenSeconds).then([this] {
        if (host() && doorOpen()) send(kNotopendoor);
    });
}

void WaittoOpendoor::notopendoor() {
    if (GameObject* door = Door.get()) door->setActive(false);
}

}  // namespace hh
