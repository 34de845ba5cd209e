/*
 * Runs three roles from one class, chosen by the iscontrol and personalobj flags. start()
 * registers the object on the board and, for room objects, records the home pose that both the
 * timed return and the trigger zone later put back. fixedStep() then either counts host silence,
 * which readStream() resets, or maintains the body and looks for an object that has lain still.
 * Removal goes through roomstate::destroy, and onDestroy() hands hook anchors back whatever caused
 * it.
 */
#include "RoomObj.h"

#include <algorithm>
#include <cmath>

#include "RoomObj_Control.h"
#include "RoomState.h"
#include "archor.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// Seconds between two checks. returnHomeCheck multiplies its check count by a literal 3 to get
// back to seconds, so both must change together.
constexpr float kCheckPeriod = 3;
// A squared distance: 0.5 means a move of about 0.71 units.
constexpr float kMovedSqrDistance = 0.5f;
constexpr float kResetMarkSeconds = 0.4f;
constexpr double kFirstCountdownSeconds = 1;
constexpr double kCountdownPeriod = 0.5;

}  // namespace

void RoomObj::visitFields(FieldVisitor& v) {
    v.field("count", count);
    v.field("timesever", timesever);
    v.field("myrid", myrid);
    v.field("iscontrol", iscontrol);
    v.field("my_mass", my_mass);
    v.field("qiehuan", qiehuan);
    v.field("myorderid", myorderid);
    v.field("moveableobj", moveableobj);
    v.field("temppos", temppos);
    v.field("originalpos", originalpos);
    v.field("originalrot", originalrot);
    v.field("chongzhi", chongzhi);
    v.field("checktime", checktime);
    v.field("timecount", timecount);
    v.field("personalobj", personalobj);
    v.field("Rebacktime", Rebacktime);
    v.field("OwnID", OwnID);
    v.field("deadbody", deadbody);
    v.field("deadtime", deadtime);
    v.field("deadtimeui", deadtimeui);
    v.field("character", character);
    v.field("chushihua", chushihua);
}

// An object without a NetworkView counts as owned, so purely local objects are simulated here.
bool RoomObj::ownedHere() const {
    auto* view = gameObject().getComponent<NetworkView>();
    return !view || view->isMine();
}

void RoomObj::start() {
    UIManager* board = UIManager::Instance(world());
    auto* view = gameObject().getComponent<NetworkView>();
    if (personalobj) {
        if (board) board->addPersonalObject(this);
        if (auto* s = world().findService<RealtimeService>(); s && s->configured() && view)
            if (const net::PlayerInfo* p = s->client().player(view->owner())) OwnID = p->userId;
        // Only the owner counts down, so one copy decides when the body goes.
        if (deadbody && ownedHere())
            invokeRepeating("DeleteDeadbody", kFirstCountdownSeconds, kCountdownPeriod,
                            [this] { DeleteDeadbody(); });
    } else if (board) {
        // Must come before takeStartingPose, which looks up the home place by this number.
        myorderid = board->addRoomObject(this);
    }
    // The watchdog needs only its registration; it has no body to look after and no home pose.
    if (iscontrol) return;
    if (!myrid) myrid = gameObject().getComponent<Rigidbody2D>();
    if (personalobj) return;
    takeStartingPose();
    temppos = transform().position();
}

// Order number n takes the holder's child n - 1, so number 3 starts at child 2. A number below 1
// or past the last child falls back to the object's own pose.
void RoomObj::takeStartingPose() {
    UIManager* board = UIManager::Instance(world());
    GameObject* holder = board ? board->roomposmanager.get() : nullptr;
    Transform* place = nullptr;
    if (holder && myorderid >= 1 && myorderid - 1 < holder->transform().childCount())
        place = holder->transform().child(myorderid - 1);
    // An object placed in the scene rather than by the holder starts where it stands.
    originalpos = place ? place->position() : transform().position();
    originalrot = place ? place->eulerZ() : transform().eulerZ();
    // The level's setting replaces the object's own Rebacktime; without a holder the field keeps
    // its value.
    if (holder)
        if (auto* control = holder->getComponent<RoomObj_Control>())
            Rebacktime = control->moveobj_Recovertime;
}

void RoomObj::fixedStep() {
    if (iscontrol) {
        watchdogStep();
        return;
    }
    keepMass();
    Rigidbody2D* rb = myrid.get();
    // Done on remote copies as well, because they keep simulating between messages.
    if (rb && rb->isKinematic()) rb->setBodyType(BodyType::Dynamic);
    if (moveableobj && ownedHere()) returnHomeCheck();
}

// Counts only on copies that do not own the watchdog. With count starting at 10, a copy that never
// hears from the host asks for the role on its 590th step, and after a message it takes the full
// 600.
void RoomObj::watchdogStep() {
    if (ownedHere()) return;
    ++count;
    if (count >= kHostSilenceSteps && !qiehuan) {
        // Set before the request so that it is made once per silence; readStream clears it again.
        qiehuan = true;
        world().log().info("主机无响应，接管房间");
        roomstate::becomeMasterClient(world());
    }
}

// With my_mass 3 a room object weighs 9 and a personal one 6. Mass is written by the owner, and
// only when it differs.
void RoomObj::keepMass() {
    Rigidbody2D* rb = myrid.get();
    if (!rb || !ownedHere()) return;
    float want = (personalobj ? 2 : 3) * my_mass;
    if (rb->mass() != want) rb->setMass(want);
}

// Counts consecutive checks without real movement. With Rebacktime 30 the tenth quiet check gives
// 30, which is not greater, so the object goes home on the eleventh, after about 33 s.
void RoomObj::returnHomeCheck() {
    float now = static_cast<float>(world().time().timeSinceLevelLoad());
    if (now - checktime <= kCheckPeriod) return;
    checktime = now;
    Vec3 here = transform().position();
    if ((here - temppos).sqrMagnitude() > kMovedSqrDistance) {
        // Movement restarts the count and allows another return, which chongzhi blocks while the
        // object stays at home.
        timecount = 0;
        chongzhi = false;
    } else {
        ++timecount;
        if (3 * timecount > Rebacktime && !chongzhi) {
            timecount = 0;
            chongzhi = true;
            transform().setPosition(originalpos);
            transform().setEulerZ(originalrot);
            if (Rigidbody2D* rb = myrid.get()) {
                rb->setPosition(originalpos.xy());
                rb->setRotation(originalrot);
                rb->setVelocity({});
                rb->setAngularVelocity(0);
            }
            markReset();
        }
    }
    // Read after a possible return, so the jump home does not count as movement next time.
    // Distance is measured per period, so very slow creep counts as lying still.
    temppos = transform().position();
}

// Goes home at once, without waiting for quiet checks. Any body type is made dynamic here, whereas
// fixedStep changes only kinematic bodies.
void RoomObj::Initia() {
    timecount = 0;
    if (Rigidbody2D* rb = myrid.get()) {
        if (rb->bodyType() != BodyType::Dynamic) rb->setBodyType(BodyType::Dynamic);
        rb->setVelocity({});
        rb->setAngularVelocity(0);
        rb->setPosition(originalpos.xy());
        rb->setRotation(originalrot);
    }
    chongzhi = true;
    transform().setPosition(originalpos);
    transform().setEulerZ(originalrot);
    markReset();
}

void RoomObj::markReset() {
    chushihua = true;
    startSequence().wait(kResetMarkSeconds).then([this] { chushihua = false; });
}

// The return zone acts on the owner's copy only: movable room objects go home, personal ones are
// removed.
void RoomObj::onTriggerEnter(Collider2D& other) {
    if (iscontrol || !ownedHere()) return;
    if (!other.gameObject().compareTag("MoveOBJreturn")) return;
    if (!personalobj) {
        if (moveableobj) Initia();
        return;
    }
    // Hooks are released before removal, because their anchors are children of this object and
    // lead to the characters to notify.
    archor::releaseHooks(gameObject());
    roomstate::destroy(gameObject());
}

// Each tick takes 1 / (2 * deadtime) off the bar. With deadtime 10 that is 0.05, so a bar of scale
// 1 is empty after 20 ticks. A body without a bar goes on the first tick.
void RoomObj::DeleteDeadbody() {
    if (!ownedHere()) return;
    Transform* bar = deadtimeui ? &deadtimeui->transform() : nullptr;
    if (!bar) {
        roomstate::destroy(gameObject());
        return;
    }
    Vec3 s = bar->localScale();
    // A deadtime of zero or less is treated as 1, which keeps the division valid.
    s.x -= 1.0f / (2.0f * static_cast<float>(std::max(deadtime, 1)));
    bar->setLocalScale(s);
    // A bar that has lost almost all its width by rounding counts as empty.
    if (s.x <= 1e-4f) {
        cancelInvoke("DeleteDeadbody");
        roomstate::destroy(gameObject());
    }
}

// Only the watchdog writes, and readStream reads exactly that one integer, so iscontrol must agree
// on every copy.
void RoomObj::writeStream(net::StreamWriter& writer) {
    if (iscontrol) writer.write(roomstate::serverNow(world()));
}

void RoomObj::readStream(net::StreamReader& reader) {
    if (!iscontrol) return;
    timesever = reader.readInt();
    // The arrival of a message is what proves the host alive; the time it carries is stored but
    // not compared.
    count = 0;
    qiehuan = false;
}

void RoomObj::onDestroy() {
    // Anchors still attached would be destroyed with the object. After releaseHooks there are none
    // left, and this does nothing.
    archor::handBackAnchors(gameObject());
    UIManager* board = UIManager::Instance(world());
    // Room objects keep their places: the order numbers of the others must not move.
    if (!board || !personalobj) return;
    board->removePersonalObject(this);
}

}  // namespace hh
