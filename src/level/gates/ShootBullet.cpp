/*
 * Runs the cannon as a loop between a timer, its projectiles and buffered network calls. Each tick
 * of fashepaodan() on the host reads bulletleft and either launches a shot or opens the door. The
 * shot later calls changenumber() or changenumberback(), which send a call whose handler alters
 * bulletleft on each copy, and the next tick reads the result. The timer runs on the other copies
 * too and stops at the host check, so a copy that becomes host goes on firing. awake() has to
 * register the handlers before such calls can take effect.
 */
#include "ShootBullet.h"

#include "ChallengeParts.h"
#include "bullet.h"
#include "fourplayerstostart.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"

namespace hh {

namespace {
constexpr const char* kFiring = "fashepaodan";
}

void ShootBullet::visitFields(FieldVisitor& v) {
    v.field("shootposition1", shootposition1);
    v.field("shootposition2", shootposition2);
    v.field("Endposition", Endposition);
    v.field("bulletleft", bulletleft);
    v.field("bullettimes", bullettimes);
    v.field("door", door);
    v.field("bullet_text", bullet_text);
}

void ShootBullet::awake() {
    NetworkView* view = challengeparts::identity(*this);
    if (!view) return;
    view->handle(kOpendoor, [this] { opendoor(); });
    view->handle(kNotopendoor, [this] { notopendoor(); });
    view->handle(kBulletnumberchange, [this] { bulletnumberchange(); });
    view->handle(kBulletnumberchangeback, [this] { bulletnumberchangeback(); });
}

void ShootBullet::onEnable() {
    // Drawn here because only the host gets past the first line of fashepaodan(); the other copies
    // would show no number until a call arrives.
    challengeparts::showNumber(bullet_text, bulletleft);
    invokeRepeating(kFiring, 0, kPeriodSeconds, [this] { fashepaodan(); });
}

void ShootBullet::onDisable() {
    cancelInvoke(kFiring);
}

bool ShootBullet::firing() const {
    return isInvoking(kFiring);
}

void ShootBullet::send(const RemoteCall<>& call) {
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::AllBuffered);
}

// With bulletleft starting at 4, counts 4 and 3 give slow shots, 2 and 1 fast ones, and 0 opens
// the door. A touch puts the count back to 4 and so returns to slow shots.
void ShootBullet::fashepaodan() {
    if (!roomstate::isMasterClient(world())) return;
    if (bulletleft >= 3) {
        challengeparts::showNumber(bullet_text, bulletleft);
        fire("Redbullet", shootposition1, kSlowSpeed);
    } else if (bulletleft >= 1) {
        challengeparts::showNumber(bullet_text, bulletleft);
        // The last two come fast, from either muzzle.
        if (world().random().range(-1.0f, 1.0f) <= 0)
            fire("Redbullet", shootposition1, kFastRedSpeed);
        else
            fire("Greenbullet", shootposition2, kFastGreenSpeed);
    } else if (!challengeparts::shown(door)) {
        send(kOpendoor);
        if (fourplayerstostart* gate = challengeparts::gateAbove(*this))
            gate->closechanllegeagainmmm();
        // Both waits begin in this step: the door shuts after 28 s and the gate ends the challenge
        // after 30 s, so the door goes first.
        startSequence().wait(kDoorSeconds).then([this] { send(kNotopendoor); });
    }
}

void ShootBullet::fire(const char* templateName, const Ref<GameObject>& muzzle, float speed) {
    GameObject* shot = challengeparts::launch(*this, templateName, muzzle);
    if (auto* b = shot ? shot->getComponent<bullet>() : nullptr) b->speed = speed;
}

void ShootBullet::changenumber() {
    if (roomstate::isMasterClient(world())) send(kBulletnumberchange);
}

void ShootBullet::changenumberback() {
    if (roomstate::isMasterClient(world())) send(kBulletnumberchangeback);
}

// Refilling the count here means the next round doesn't begin at zero. The timer is cancelled on
// each copy, since each one runs it, and only onEnable() starts it again.
void ShootBullet::opendoor() {
    bulletleft = bullettimes;
    challengeparts::setShown(door, true);
    cancelInvoke(kFiring);
}

void ShootBullet::notopendoor() {
    challengeparts::setShown(door, false);
    bulletleft = bullettimes;
}

void ShootBullet::bulletnumberchange() {
    // A shot that arrives when the count is already zero leaves it there, so the door branch still
    // applies.
    if (bulletleft > 0) --bulletleft;
    challengeparts::showNumber(bullet_text, bulletleft);
}

void ShootBullet::bulletnumberchangeback() {
    bulletleft = bullettimes;
    challengeparts::showNumber(bullet_text, bulletleft);
}

}  // namespace hh
