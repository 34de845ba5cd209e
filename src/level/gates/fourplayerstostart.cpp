/*
 * Turns trigger events into a head count and the count into a gate's state. Each copy feeds its
 * own GateCount, but only the host passes the changes to counted() and left(), which send buffered
 * calls. The handlers then set the door or challenge area, the label and the text alike on each
 * copy, and bring players_Acount along for a later host. Opening starts a clock that leads to the
 * closing call; a started challenge stays on until closechanllegeagainmmm() has been called and
 * its wait has run out.
 */
#include "fourplayerstostart.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"

namespace hh {

void fourplayerstostart::visitFields(FieldVisitor& v) {
    v.field("players_Acount", players_Acount);
    v.field("needplayers", needplayers);
    v.field("Door", Door);
    v.field("Playersneed", Playersneed);
    v.field("Playersinstruction", Playersinstruction);
    v.field("gamestart", gamestart);
    v.field("Chanllenge_Animation", Chanllenge_Animation);
    v.field("This_Type", This_Type);
}

bool fourplayerstostart::host() const {
    return roomstate::isMasterClient(world());
}

bool fourplayerstostart::doorOpen() const {
    GameObject* door = Door.get();
    return door && door->activeSelf();
}

void fourplayerstostart::awake() {
    NetworkView* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handle(kUpdatetext, [this](int n) { updatetext(n); });
    view->handle(kOpendoor, [this] { opendoor(); });
    view->handle(kNotopendoor, [this](int n) { notopendoor(n); });
    view->handle(kChanllengstart, [this] { Chanllengstart(); });
    view->handle(kNotChanllengstart, [this](int n) { NotChanllengstart(n); });
}

void fourplayerstostart::start() {
    showNumber(needplayers);
}

// The call is recognised by address, so pass the class's own constants, not copies. The `if
// constexpr` is needed because handlers with and without a parameter can't both compile for the
// same argument pack.
template <class... A, class... Args>
void fourplayerstostart::send(const RemoteCall<A...>& call, const Args&... args) {
    if (NetworkView* view = gameObject().getComponent<NetworkView>()) {
        view->send(call, net::RpcTarget::AllBuffered, args...);
        return;
    }
    // No network identity: act here as the only copy.
    if constexpr (sizeof...(Args) == 0) {
        if (&call == &kOpendoor) opendoor();
        if (&call == &kChanllengstart) Chanllengstart();
    } else {
        if (&call == &kUpdatetext) updatetext(args...);
        if (&call == &kNotopendoor) notopendoor(args...);
        if (&call == &kNotChanllengstart) NotChanllengstart(args...);
    }
}

void fourplayerstostart::showNumber(int number) {
    if (TextMesh* t = Playersneed.get()) {
        t->setText(std::to_string(number));
        t->gameObject().setActive(true);
    }
}

void fourplayerstostart::instruct(const char* text) {
    if (TextMesh* t = Playersinstruction.get()) t->setText(text);
}

void fourplayerstostart::onTriggerEnter(Collider2D& other) {
    if (!inside_.enter(other)) return;
    if (host()) counted();
}

void fourplayerstostart::onTriggerExit(Collider2D& other) {
    if (!inside_.leave(other)) return;
    if (host()) left();
}

void fourplayerstostart::fixedStep() {
    // A character that died inside or went away has left.
    for (int n = inside_.dropAbsent(); n > 0; --n)
        if (host()) left();
}

// With needplayers at 4, a second character sends 2 as the number still missing. From the fourth
// on no number is sent; the gate opens or the challenge starts instead.
void fourplayerstostart::counted() {
    ++players_Acount;
    if (players_Acount >= needplayers) {
        if (This_Type == Show_Door) {
            // A second kOpendoor would restart the 30 s clock, so a further entry while the door
            // is open sends nothing.
            if (doorOpen()) return;
            // Shown before sending, so doorOpen() is already true for the next entry, whenever the
            // call itself gets handled.
            if (GameObject* door = Door.get()) door->setActive(true);
            send(kOpendoor);
        } else if (!gamestart) {
            send(kChanllengstart);
        }
        return;
    }
    send(kUpdatetext, needplayers - players_Acount);
}

void fourplayerstostart::left() {
    players_Acount = players_Acount > 0 ? players_Acount - 1 : 0;
    // The label may be hidden while the gate is open; updatetext() changes only its text and
    // doesn't bring it back.
    send(kUpdatetext, needplayers - players_Acount);
}

void fourplayerstostart::updatetext(int number) {
    // Whatever number a peer sends, the count stays one no room can exceed.
    int64_t count = int64_t{needplayers} - number;
    // Recovers the count from the number missing: need 4 and number 1 give 3, while number 9 gives
    // −5, which becomes 0. The 64-bit subtraction can't overflow even for the lowest int.
    players_Acount = static_cast<int>(std::clamp<int64_t>(count, 0, kMostCounted));
    if (TextMesh* t = Playersneed.get()) t->setText(std::to_string(number));
}

void fourplayerstostart::opendoor() {
    // Sent only once enough were counted: a copy that takes the host role later starts there.
    if (players_Acount < needplayers) players_Acount = needplayers;
    if (GameObject* door = Door.get()) door->setActive(true);
    if (TextMesh* t = Playersneed.get()) t->gameObject().setActive(false);
    instruct(kOpenText);
    // Every copy keeps the clock; the one that is host when it runs out closes the passage.
    stopAllSequences();
    // The number is worked out when the clock ends, not when it starts, so it takes in those who
    // left while the passage was open.
    startSequence().wait(kOpenSeconds).then([this] {
        if (host()) send(kNotopendoor, needplayers - players_Acount);
    });
}

void fourplayerstostart::notopendoor(int number) {
    // Ends this copy's own clock; if it ran on and this copy became host, it would send a second
    // close. showNumber() below also brings back the label that opendoor() hid.
    stopAllSequences();
    showNumber(number);
    instruct(kClosedText);
    if (GameObject* door = Door.get()) door->setActive(false);
}

void fourplayerstostart::Chanllengstart() {
    if (players_Acount < needplayers) players_Acount = needplayers;
    // Keeps counted() from starting the challenge again for later entries, until
    // NotChanllengstart() clears it.
    gamestart = true;
    if (GameObject* area = Chanllenge_Animation.get()) area->setActive(true);
    if (TextMesh* t = Playersneed.get()) t->gameObject().setActive(false);
    instruct(kStartedText);
}

void fourplayerstostart::NotChanllengstart(int number) {
    stopAllSequences();
    showNumber(number);
    instruct(kClosedText);
    gamestart = false;
    if (GameObject* area = Chanllenge_Animation.get()) area->setActive(false);
}

// The wait runs on the copy that made the call, and the host check comes at its end. Since
// NotChanllengstart() stops all sequences, a second wait begun by a repeated call is dropped when
// the first one closes the challenge.
void fourplayerstostart::closechanllegeagainmmm() {
    startSequence().wait(kOpenSeconds).then([this] {
        if (host()) send(kNotChanllengstart, needplayers - players_Acount);
    });
}

}  // namespace hh
