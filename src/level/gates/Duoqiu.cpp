/*
 * Runs a survival countdown around one ball. Each tick lowers bulletleft, a touch resets it
 * through changenumberback, and reaching zero makes the host open the door and later close it.
 * NoCiqiu asks frameStep for a new ball. The host decides and sends buffered calls, whose handlers
 * bring the other copies to the same count and door state.
 */
#include "Duoqiu.h"

#include "ChallengeParts.h"
#include "fourplayerstostart.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"

namespace hh {

namespace {
// One name starts, cancels and tests the repeating tick, so running() is true exactly while the
// clock is scheduled.
constexpr const char* kClock = "lefttime";
}

void Duoqiu::visitFields(FieldVisitor& v) {
    v.field("shootposition1", shootposition1);
    v.field("bulletleft", bulletleft);
    v.field("bullettimes", bullettimes);
    v.field("door", door);
    v.field("bullet_text", bullet_text);
    v.field("congra", congra);
    v.field("NoCiqiu", NoCiqiu);
    v.field("paodan", paodan);
}

void Duoqiu::awake() {
    NetworkView* view = challengeparts::identity(*this);
    if (!view) return;
    view->handle(kOpendoor, [this] { opendoor(); });
    view->handle(kNotopendoor, [this] { notopendoor(); });
    view->handle(kHasciqiu, [this] { hasciqiu(); });
    view->handle(kBulletnumberchangeback, [this] { bulletnumberchangeback(); });
}

void Duoqiu::onEnable() {
    challengeparts::showNumber(bullet_text, bulletleft);
    // A new run does not show the last one's congratulation.
    if (TextMesh* t = congra.get()) t->setText("");
    invokeRepeating(kClock, 0, 1, [this] { lefttime(); });
    NoCiqiu = true;
}

void Duoqiu::onDisable() {
    cancelInvoke(kClock);
}

bool Duoqiu::running() const {
    return isInvoking(kClock);
}

void Duoqiu::send(const RemoteCall<>& call, bool others) {
    // Others is for changes the sender has already made on itself; otherwise the sender gets the
    // call too and its own handler does the work.
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(call, others ? net::RpcTarget::OthersBuffered : net::RpcTarget::AllBuffered);
}

void Duoqiu::frameStep() {
    if (!NoCiqiu || !roomstate::isMasterClient(world())) return;
    // Cleared before the launch, so a failed one is not tried again every frame.
    NoCiqiu = false;
    GameObject* ball = challengeparts::launch(*this, "CiQiu", shootposition1);
    paodan = ball;
    if (!ball) return;
    // The others learn of the ball, so that a new host does not make a second one.
    startSequence().wait(kBallNoticeSeconds).then([this] { send(kHasciqiu, true); });
}

void Duoqiu::lefttime() {
    // Starting from 3, the ticks show 2, 1 and 0, and the fourth tick, 3 s after the first, opens
    // the door.
    if (bulletleft > 0) {
        --bulletleft;
        challengeparts::showNumber(bullet_text, bulletleft);
        return;
    }
    // Copies that are not host wait at 0 for the call, and a shown door keeps the host from
    // opening it again.
    if (!roomstate::isMasterClient(world()) || challengeparts::shown(door)) return;
    send(kOpendoor, false);
    if (GameObject* ball = paodan.get()) roomstate::destroy(*ball);
    paodan = nullptr;
    if (fourplayerstostart* gate = challengeparts::gateAbove(*this)) gate->closechanllegeagainmmm();
    startSequence().wait(kDoorSeconds).then([this] { send(kNotopendoor, false); });
}

void Duoqiu::changenumberback() {
    if (!roomstate::isMasterClient(world())) return;
    bulletleft = bullettimes;
    challengeparts::showNumber(bullet_text, bulletleft);
    // The host's next frameStep launches the replacement; the ball that was touched destroys
    // itself after this returns.
    NoCiqiu = true;
    send(kBulletnumberchangeback, true);
}

void Duoqiu::opendoor() {
    // Refilled now because onEnable shows and counts from bulletleft without resetting it.
    bulletleft = bullettimes;
    challengeparts::setShown(door, true);
    // Stops the tick on every copy that handles the call; enabling the object again starts it
    // anew.
    cancelInvoke(kClock);
    if (TextMesh* t = bullet_text.get()) t->gameObject().setActive(false);
    if (TextMesh* t = congra.get()) t->setText(kWonText);
}

void Duoqiu::notopendoor() {
    challengeparts::setShown(door, false);
}

void Duoqiu::hasciqiu() {
    // Clears the request on the receiving copies, which would otherwise launch a ball on becoming
    // host.
    NoCiqiu = false;
}

void Duoqiu::bulletnumberchangeback() {
    bulletleft = bullettimes;
    NoCiqiu = true;
    challengeparts::showNumber(bullet_text, bulletleft);
}

}  // namespace hh
