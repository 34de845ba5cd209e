/*
 * Runs a carried torch as a countdown on the owner's copy and mirrors its changes to the others.
 * Contact with fire refills ranshao_time, fixedStep counts it down and picks a stage, and contact
 * with water or an empty count leads to putOut. Each of these changes is followed by a send, and
 * the handlers at the end repeat it on the receiving copies. The light's intensity doubles as the
 * record of the stage now applied, with 0 meaning out.
 */
#include "huoba.h"

#include "FlameParts.h"
#include "level/objects/RoomState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light2D.h"

namespace hh {

using namespace flameparts;

// Ordered from the highest threshold down, because fixedStep takes the first row that fits: counts
// 900 to 601 use the first row, 600 to 301 the second and 300 to 1 the third.
const huoba::Stage huoba::kStages[3] = {
    {601, 2.0f, 1.0f, 12, &kFireStatus1},
    {301, 1.35f, 2.0f / 3.0f, 8, &kFireStatus2},
    {1, 0.6f, 1.0f / 3.0f, 4, &kFireStatus3},
};

void huoba::visitFields(FieldVisitor& v) {
    v.field("fire", fire);
    v.field("smoke", smoke);
    v.field("ranshao_time", ranshao_time);
    v.field("mylight", mylight);
    v.field("originalscale", originalscale);
    v.field("zhaohuan_ghosttime", zhaohuan_ghosttime);
    v.field("layer", layer);
    v.field("smokeaudioclip", smokeaudioclip);
    v.field("MyAudiosourceforFire", MyAudiosourceforFire);
}

void huoba::onEnable() {
    // Makes each enable look the parts up again, while the remote handlers reuse what was found.
    partsFound_ = false;
    findParts();
}

void huoba::findParts() {
    if (partsFound_) return;
    partsFound_ = true;
    Transform* holder = transform().parent();
    // Child order matters here: the holder's first child is the flame and its second the smoke.
    // The light sits on the holder's own parent.
    if (holder && holder->childCount() > 0) fire = &holder->child(0)->gameObject();
    if (holder && holder->childCount() > 1)
        smoke = holder->child(1)->gameObject().getComponent<Animator>();
    if (Transform* grand = holder ? holder->parent() : nullptr)
        mylight = grand->gameObject().getComponent<Light2D>();
    if (fire) originalscale = fire->transform().localScale();
    MyAudiosourceforFire = gameObject().getComponentInParent<AudioSource>();
}

NetworkView* huoba::characterView() const {
    return gameObject().getComponentInParent<NetworkView>();
}

bool huoba::ownedHere() const {
    NetworkView* view = characterView();
    // A torch with no network view above it counts as owned, so it still runs.
    return !view || view->isMine();
}

CircleCollider2D* huoba::lightZone() const {
    Light2D* light = mylight.get();
    return light ? light->gameObject().getComponent<CircleCollider2D>() : nullptr;
}

void huoba::send(const RemoteCall<>& call) {
    if (NetworkView* view = characterView()) view->send(call, net::RpcTarget::OthersBuffered);
}

void huoba::apply(const Stage& stage) {
    if (CircleCollider2D* zone = lightZone(); zone && zone->radius() != stage.radius)
        zone->setRadius(stage.radius);
    if (Light2D* light = mylight.get()) light->setIntensity(stage.intensity);
    // Scaled from originalscale and not from the current size, so the shares 1, 2/3 and 1/3 do not
    // multiply together.
    if (GameObject* flame = fire.get())
        flame->transform().setLocalScale(originalscale * stage.scale);
}

void huoba::onTriggerEnter(Collider2D& other) {
    if (!ownedHere()) return;
    const GameObject& o = other.gameObject();
    if (o.compareTag("Fire") || o.compareTag("Huoba")) {
        // Another fire contact before the first step has burned anything sends no second call.
        if (ranshao_time == kFreshBurn) return;
        setShown(fire.get(), true);
        ranshao_time = kFreshBurn;
        // This enables the light but sets no intensity; the next fixedStep sees the mismatch with
        // stage one, applies it and sends it.
        setOn(mylight.get(), true);
        if (CircleCollider2D* zone = lightZone()) {
            zone->setRadius(12);
            setOn(zone, true);
        }
        send(kStartFire);
    } else if (o.compareTag("Dizz") || o.compareTag("PlayerWater") || o.compareTag("Rain")) {
        Light2D* light = mylight.get();
        // Zero intensity marks a torch that is already out, so staying in rain gives no repeated
        // sound, puff or call.
        if (!light || light->intensity() == 0) return;
        putOut();
        if (AudioSource* audio = MyAudiosourceforFire.get(); audio && !smokeaudioclip.empty())
            audio->playOneShot(smokeaudioclip);
        send(kStopFire);
    }
}

// Shared by the owner and the stopfire handler, so it sends nothing itself; callers on the owner's
// side send kStopFire afterwards.
void huoba::putOut() {
    if (Light2D* light = mylight.get(); light && light->intensity() != 0) light->setIntensity(0);
    setShown(fire.get(), false);
    puff(smoke.get());
    if (CircleCollider2D* zone = lightZone()) {
        if (zone->radius() != 0) zone->setRadius(0);
        setOn(zone, false);
    }
}

void huoba::fixedStep() {
    if (!ownedHere()) return;
    if (!shown(fire.get())) {
        ++zhaohuan_ghosttime;
        // In a lit place the count stays at or above 300, so the test repeats every step and a
        // ghost comes on the first dark one.
        if (zhaohuan_ghosttime >= kGhostAfterSteps) summonGhostIfDark();
        return;
    }
    if (Animator* puffs = smoke.get(); puffs && shown(&puffs->gameObject()))
        setShown(&puffs->gameObject(), false);
    zhaohuan_ghosttime = 0;
    // putOut hides the flame, so the next step takes the branch above and kStopFire is not sent
    // again.
    if (ranshao_time <= 0) {
        putOut();
        send(kStopFire);
        return;
    }
    for (const Stage& stage : kStages) {
        if (ranshao_time < stage.from) continue;
        Light2D* light = mylight.get();
        // Comparing intensities limits the change and its call to the step where a stage begins,
        // such as 2.0 to 1.35 when the count reaches 600.
        if (light && light->intensity() != stage.intensity) {
            apply(stage);
            send(*stage.call);
        }
        break;
    }
    --ranshao_time;
}

void huoba::summonGhostIfDark() {
    Vec2 at = transform().position().xy();
    auto& physics = PhysicsWorld::of(world());
    // A cast of zero length tests just the circle of radius 0.5 around the torch; a hit on the
    // layer mask means the place is lit.
    if (!physics.circleCastAll(at, 0.5f, {1, 0}, 0, static_cast<LayerMask>(layer)).empty()) return;
    zhaohuan_ghosttime = 0;
    Random& random = world().random();
    float a = random.range(-6.0f, 6.0f);
    float b = random.range(-6.0f, 6.0f);
    roomstate::create(world(), "Ghost", {at.x + a, at.y + b, 0}, 0, false);
}

void huoba::startfire() {
    // A call can arrive while the torch is still hidden and onEnable has not run, so each handler
    // finds the parts first.
    findParts();
    if (!fire) return;
    setShown(fire.get(), true);
    ranshao_time = kFreshBurn;
    setOn(mylight.get(), true);
    if (CircleCollider2D* zone = lightZone()) {
        setOn(zone, true);
        zone->setRadius(12);
    }
}

void huoba::stopfire() {
    findParts();
    putOut();
}

void huoba::firestatus1() {
    findParts();
    apply(kStages[0]);
}

void huoba::firestatus2() {
    findParts();
    apply(kStages[1]);
}

void huoba::firestatus3() {
    findParts();
    apply(kStages[2]);
}

}  // namespace hh
