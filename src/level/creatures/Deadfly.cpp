/*
 * Steers the pest on its owner's copy by a fixed priority: light stops it, a cross leaves it to
 * its push, a target in sight is chased, and otherwise a flight phase moves it. The triggers set
 * the flags that frameStep reads, and a repeating timer opens each flight phase. Sprite changes
 * are sent as calls and applied by the handlers set in awake.
 */
#include "Deadfly.h"

#include "CreatureMoves.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

using namespace creaturemoves;

namespace {
// The pest's look, on every copy.
constexpr RemoteCall<> kChangeTo1{"changeto1"};
constexpr RemoteCall<> kChangeTo2{"changeto2"};
}  // namespace

void Deadfly::visitFields(FieldVisitor& v) {
    v.field("layer", layer);
    v.field("RB", RB);
    v.field("moveable", moveable);
    v.field("randomwalk", randomwalk);
    v.field("speed", speed);
    v.field("sprite1", sprite1);
    v.field("sprite2", sprite2);
    v.field("My_SR", My_SR);
    v.field("walkdirection", walkdirection);
    v.field("quzhu", quzhu);
}

void Deadfly::awake() {
    if (NetworkView* view = viewOf(*this)) {
        view->handle(kChangeTo1, [this] { changeto1(); });
        view->handle(kChangeTo2, [this] { changeto2(); });
    }
}

void Deadfly::start() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    if (!My_SR) My_SR = gameObject().getComponent<SpriteRenderer>();
    // The timer runs on every copy while startFlight returns unless owned, so a copy that becomes
    // the owner already has its timer going.
    invokeRepeating("fly", 0, 8, [this] { startFlight(); });
}

void Deadfly::startFlight() {
    if (!ownedHere(*this)) return;
    Random& random = world().random();
    randomwalk = true;
    // The draw only picks the sign: the horizontal speed is 2 either way, while the vertical one
    // varies between -2 and 2.
    speed = random.range(-1.0f, 1.0f) <= 0 ? -2 : 2;
    walkdirection = {static_cast<float>(speed), random.range(-2.0f, 2.0f)};
    // Ending the phase only clears the flag; frameStep then brings the body to rest.
    startSequence().wait(2).then([this] { randomwalk = false; });
}

void Deadfly::changeto1() {
    if (SpriteRenderer* sr = My_SR.get(); sr && !sprite1.empty()) sr->setSprite(sprite1);
}

void Deadfly::changeto2() {
    if (SpriteRenderer* sr = My_SR.get(); sr && !sprite2.empty()) sr->setSprite(sprite2);
}

void Deadfly::faceTowards(bool right) {
    SpriteRenderer* sr = My_SR.get();
    NetworkView* view = viewOf(*this);
    if (!sr || !view) return;
    const std::string& want = right ? sprite2 : sprite1;
    // Comparing first avoids a call in each frame. The target All includes this copy, so its own
    // sprite also changes through the handler.
    if (sr->spriteName() != want) view->send(right ? kChangeTo2 : kChangeTo1, net::RpcTarget::All);
}

void Deadfly::frameStep() {
    if (!ownedHere(*this)) return;
    Rigidbody2D* rb = RB.get();
    if (!moveable) {
        // A cross's push is left alone even in light. Otherwise the stop also ends the current
        // flight phase, so leaving the light does not resume it.
        if (!quzhu && rb && rb->velocity().x != 0) {
            rb->setVelocity({});
            randomwalk = false;
        }
        return;
    }
    // Setting a velocity here would wipe out the impulse from the cross.
    if (quzhu) return;
    auto hits = look(*this, 8, layer);
    if (!hits.empty()) {
        // The first collider found is chased, which need not be the nearest.
        Vec2 them = hits.front()->transform().position().xy();
        faceTowards(them.x > transform().position().x);
        stepTowards(transform(), them, world().time().fixedDeltaTime());
    } else if (randomwalk) {
        if (rb) rb->setVelocity(walkdirection);
        faceTowards(walkdirection.x > 0);
    } else if (rb && rb->velocity().x != 0) {
        rb->setVelocity({});
    }
}

void Deadfly::onTriggerEnter(Collider2D& other) {
    if (!ownedHere(*this)) return;
    if (other.gameObject().compareTag("Light")) moveable = false;
    if (other.gameObject().compareTag("Cross")) {
        quzhu = true;
        Vec2 away = direction(other.transform().position().xy(), transform().position().xy());
        // With the cross at (0, 0) and the pest at (0, 2), the impulse is (0, 3).
        if (Rigidbody2D* rb = RB.get()) rb->addForce(away * 3.0f, ForceMode2D::Impulse);
    }
}

// Where two lights overlap, leaving one sets moveable again; the stay callback of the other clears
// it.
void Deadfly::onTriggerStay(Collider2D& other) {
    if (ownedHere(*this) && other.gameObject().compareTag("Light")) moveable = false;
}

void Deadfly::onTriggerExit(Collider2D& other) {
    if (!ownedHere(*this)) return;
    if (other.gameObject().compareTag("Light")) moveable = true;
    if (other.gameObject().compareTag("Cross")) quzhu = false;
}

}  // namespace hh
