/*
 * Times a bomb, reacts to what it touches and shows its blast. The fuse and the contacts are
 * judged only on the owner's copy, and all of them end in `Boom`, which sends `BoomDilei` to every
 * copy. `hasexplode` ties these paths together: once it is set, neither the fuse nor a contact
 * starts another blast.
 */
#include "zhadan.h"

#include "BlastParts.h"
#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

void zhadan::visitFields(FieldVisitor& v) {
    v.field("boom", boom);
    v.field("hasexplode", hasexplode);
    v.field("RB", RB);
}

// A bomb without a network view counts as owned, so it also works locally.
bool zhadan::ownedHere() const {
    NetworkView* view = gameObject().getComponent<NetworkView>();
    return !view || view->isMine();
}

void zhadan::awake() {
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->handle(kBoomDilei, [this] { BoomDilei(); });
}

void zhadan::start() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    if (!ownedHere()) return;
    startSequence().wait(kFuseSeconds).then([this] {
        // A contact may have set it off during the wait.
        if (!hasexplode) Boom();
    });
}

void zhadan::onTriggerEnter(Collider2D& other) {
    if (!ownedHere() || hasexplode) return;
    if (other.gameObject().compareTag("Boom"))
        Boom();
    else if (other.gameObject().compareTag("Hammer"))
        knockedBy(other);
}

void zhadan::knockedBy(Collider2D& hammer) {
    Rigidbody2D* rb = RB.get();
    if (!rb) return;
    long step = world().time().fixedStepCount();
    // The same hammer in the same physics step is one blow; in a later step it pushes again.
    if (&hammer == lastHammer_ && step == lastKnockStep_) return;
    lastHammer_ = &hammer;
    lastKnockStep_ = step;
    Transform* holder = hammer.transform().parent();
    Vec2 from = holder ? holder->position().xy() : hammer.transform().position().xy();
    // Aiming 2 units above the bomb adds lift. With the holder at (0, 0) and the bomb at (3, 2),
    // `d` is (3, 4) with length 5, so the push is (3, 4).
    Vec2 d = rb->position() + Vec2{0, 2} - from;
    // Too short to give a direction.
    if (d.magnitude() <= 0.00001f) return;
    rb->addForce(d.normalized() * kHammerPush, ForceMode2D::Impulse);
}

void zhadan::onCollisionEnter(const Collision2D& contact) {
    if (!ownedHere() || hasexplode) return;
    if (contact.gameObject && contact.gameObject->compareTag("Brick")) Boom();
}

void zhadan::Boom() {
    // Set before sending, so another contact cannot send a second blast while the call is under
    // way.
    hasexplode = true;
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(kBoomDilei, net::RpcTarget::All);
    else
        BoomDilei();
}

void zhadan::BoomDilei() {
    // Other copies learn of the blast only here. The body is then made static so the blast stays
    // in place.
    hasexplode = true;
    if (Rigidbody2D* rb = RB.get()) {
        rb->setVelocity({});
        rb->setBodyType(BodyType::Static);
    }
    blastparts::showBlast(*this, 1, "zhadan", boom);
    if (!ownedHere()) return;
    startSequence().wait(kBlastSeconds).then([this] { Hideboom(); });
}

void zhadan::Hideboom() {
    roomstate::destroy(gameObject());
}

}  // namespace hh
