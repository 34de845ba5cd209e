/*
 * Ties a balloon to its character by a spring and a drawn line, and switches it off while popped
 * or while the character is hidden. onEnable() finds the character's body and registers the two
 * remote calls on its view. The owner's copy detects the pop in onCollisionEnter() and sends both
 * calls; their handlers set Explode, and frameStep() tracks withCharacter_. Both flags meet in
 * apply(), which sets the components to match.
 */
#include "Balloon.h"

#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

namespace {
// The character's body: the first child of the balloon's great-grandparent (the body group).
Rigidbody2D* characterBody(Transform& balloon) {
    Transform* group = balloon.parent();
    // Two more steps up from the parent; a shorter hierarchy ends in null and the balloon stays
    // without a target.
    for (int up = 0; up < 2 && group; ++up) group = group->parent();
    if (!group || group->childCount() == 0) return nullptr;
    return group->child(0)->gameObject().getComponent<Rigidbody2D>();
}

bool holdsPointedItem(const PlayerController& pc) {
    GameObject* sticks = pc.Stick_Parent.get();
    if (!sticks) return false;
    // Only active children count, so an inactive item under Stick_Parent does not pop balloons.
    for (Transform* t : sticks->transform().children())
        if (t->gameObject().activeSelf()) return true;
    return false;
}
}  // namespace

void Balloon::visitFields(FieldVisitor& v) {
    v.field("LR", LR);
    v.field("targetRB", targetRB);
    v.field("myRB", myRB);
    v.field("Explode", Explode);
    v.field("Boom", Boom);
}

// The calls travel on the character's view, found on the same object as its body, so the balloon
// needs none of its own.
NetworkView* Balloon::characterView() const {
    Rigidbody2D* target = targetRB.get();
    return target ? target->gameObject().getComponent<NetworkView>() : nullptr;
}

void Balloon::onEnable() {
    LR = gameObject().getComponentInChildren<LineRenderer>(true);
    targetRB = characterBody(transform());
    myRB = gameObject().getComponent<Rigidbody2D>();
    if (auto* spring = gameObject().getComponent<SpringJoint2D>())
        spring->setConnectedBody(targetRB.get());
    withCharacter_ = characterShown();
    apply();
    NetworkView* view = characterView();
    // onEnable can run many times, but the handlers are registered once. Without a view the flag
    // stays false, and the next enabling tries again.
    if (!view || listening_) return;
    listening_ = true;
    view->handle(kBallonExplode, [this] { BallonExplode(); });
    view->handle(kBackballonagain, [this] { Backballonagain(); });
}

bool Balloon::characterShown() const {
    Rigidbody2D* target = targetRB.get();
    return target && target->gameObject().activeInHierarchy();
}

// Polls the character's visibility, since nothing here reports the change, and then redraws the
// string between balloon and body.
void Balloon::frameStep() {
    if (bool shown = characterShown(); shown != withCharacter_) {
        withCharacter_ = shown;
        // Back over its character, not flung across the level by the spring.
        if (Rigidbody2D* rb = myRB.get(); rb && shown) {
            auto* spring = gameObject().getComponent<SpringJoint2D>();
            // Placed one spring length above the body, or 1 unit without a spring. The target is
            // not null here, because shown is true only when there is one.
            rb->setPosition(targetRB->position() + Vec2{0, spring ? spring->distance() : 1});
            rb->setVelocity({});
        }
        apply();
    }
    LineRenderer* string = LR.get();
    Rigidbody2D* target = targetRB.get();
    if (Explode || !withCharacter_ || !string || !target) return;
    Vec3 from = transform().position();
    Vec2 to = target->position();
    string->setPositionCount(2);
    string->setPosition(0, {from.x, from.y, 0});
    string->setPosition(1, {to.x, to.y, 0});
}

void Balloon::onCollisionEnter(const Collision2D& collision) {
    NetworkView* view = characterView();
    // Other copies see the same collision, so only the owner may send; Explode stops a popped
    // balloon from popping again.
    if (Explode || !view || !view->isMine() || !collision.collider) return;
    if (!collision.collider->gameObject().compareTag("Player")) return;
    PlayerController* other = charactercontact::characterOf(*collision.collider);
    if (!other || !holdsPointedItem(*other)) return;
    view->send(kBallonExplode, net::RpcTarget::AllBuffered);
    // The view is looked up again after the wait, because the character may be gone by then.
    startSequence().wait(kBackSeconds).then([this] {
        if (NetworkView* v = characterView())
            v->send(kBackballonagain, net::RpcTarget::AllBuffered);
    });
}

void Balloon::BallonExplode() {
    if (Rigidbody2D* target = targetRB.get(); target && !Boom.empty())
        if (auto* audio = target->gameObject().getComponent<AudioSource>())
            audio->playOneShot(Boom);
    // State changes only through the handlers, so a later player who gets the buffered calls in
    // order ends in the same state.
    Explode = true;
    apply();
}

void Balloon::Backballonagain() {
    Explode = false;
    apply();
}

// Components are switched off one by one while the object stays active, so frameStep can still
// notice the character's return.
void Balloon::apply() {
    bool on = !Explode && withCharacter_;
    if (Rigidbody2D* rb = myRB.get()) {
        // The speed is cleared before the body turns static, so that the balloon does not carry
        // old motion when it comes back.
        if (!on) rb->setVelocity({});
        rb->setBodyType(on ? BodyType::Dynamic : BodyType::Static);
    }
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->setEnabled(on);
    if (auto* spring = gameObject().getComponent<SpringJoint2D>()) spring->setEnabled(on);
    if (auto* circle = gameObject().getComponent<CircleCollider2D>()) circle->setEnabled(on);
    if (LineRenderer* string = LR.get()) string->setEnabled(on);
}

}  // namespace hh
