/*
 * Counts goals on the host and sends the totals to the room, where the handlers accept them from
 * the host or from the device itself. Entering a hoop zone while falling scores and closes that
 * hoop; leaving it downwards or a hammer hit opens it again. At five goals in the first hoop a
 * delayed reset call puts both scores back to zero. Without a NetworkView the scores change
 * locally.
 */
#include "lanqiu.h"

#include <string>

#include "LatestCall.h"
#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "level/objects/RoomState.h"
#include "level/scenery/LabelText.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {
namespace {

int hoopOf(const GameObject& zone) {
    if (zone.compareTag("Baseketball1")) return 0;
    if (zone.compareTag("Baseketball2")) return 1;
    return -1;
}

}  // namespace

void lanqiu::visitFields(FieldVisitor& v) {
    v.field("score1", score1);
    v.field("score2", score2);
    v.field("defen1", defen1);
    v.field("defen2", defen2);
    v.field("RB", RB);
}

void lanqiu::awake() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    // Before any buffered score is replayed to a late joiner.
    updatebifen(0, 0);
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handleWithSender(kUpdatebifen, [this](int a, int b, const net::RpcSender& sender) {
        if (fromHost(sender)) updatebifen(a, b);
    });
    view->handleWithSender(kChonglai, [this](const net::RpcSender& sender) {
        if (fromHost(sender)) chonglai();
    });
}

// Scores are the host's to keep; a score from anyone else is not shown.
bool lanqiu::fromHost(const net::RpcSender& sender) const {
    if (!roomstate::inRoom(world())) return true;
    auto& client = world().service<RealtimeService>().client();
    return sender.actor == client.masterClient() || sender.actor == client.localActor();
}

void lanqiu::updatebifen(int A, int B) {
    defen1 = A;
    defen2 = B;
    labeltext::set(score1.get(), std::to_string(A));
    labeltext::set(score2.get(), std::to_string(B));
}

void lanqiu::chonglai() {
    updatebifen(0, 0);
}

void lanqiu::onTriggerEnter(Collider2D& other) {
    // The other devices get their scores by call, so a goal is not counted once per screen.
    if (!roomstate::isMasterClient(world())) return;
    if (other.gameObject().compareTag("Hammer")) {
        knock(other);
        return;
    }
    int hoop = hoopOf(other.gameObject());
    Rigidbody2D* rb = RB.get();
    // A ball coming up through the ring from below has a positive y velocity and does not score.
    if (hoop < 0 || !rb || rb->velocity().y >= 0 || !open_[hoop]) return;
    open_[hoop] = false;
    goal(hoop);
}

void lanqiu::onTriggerExit(Collider2D& other) {
    int hoop = hoopOf(other.gameObject());
    if (hoop < 0) return;
    // An exit at or above the zone's height leaves open_ as it was, so a ball that bounces back
    // out after a goal cannot score again at once.
    if (transform().position().y < other.transform().position().y) open_[hoop] = true;
}

void lanqiu::goal(int hoop) {
    if (hoop == 0)
        ++defen1;
    else
        ++defen2;
    updatebifen(defen1, defen2);
    send(false);
    if (defen1 >= kResetAt) invoke("chonglai", 1, [this] { send(true); });
}

void lanqiu::send(bool reset) {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view)
        reset ? chonglai() : updatebifen(defen1, defen2);
    else if (reset)
        sendLatest(*view, kChonglai);
    else
        sendLatest(*view, kUpdatebifen, defen1, defen2);
}

void lanqiu::knock(Collider2D& hammer) {
    Rigidbody2D* rb = RB.get();
    PlayerController* hitter = charactercontact::characterOf(hammer);
    if (!rb || !hitter) return;
    Vec2 d = transform().position().xy() - hitter->transform().position().xy();
    float length = d.magnitude();
    // Too short a distance gives no direction; the zero vector avoids dividing by almost nothing
    // and leaves just the upward push.
    d = length < 0.00001f ? Vec2{} : d * (1 / length);
    float p = static_cast<float>(hitter->Hammerpower);
    // With Hammerpower 10 and the hitter straight to the left, d is (1, 0) and the impulse is
    // (2.5, 1).
    rb->addForce(d * p * 0.25f + Vec2{0, 1}, ForceMode2D::Impulse);
    open_[0] = open_[1] = true;
}

}  // namespace hh
