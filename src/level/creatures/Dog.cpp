/*
 * Runs a dog through three values of the animator's "state": 0 idle, 1 chasing, 2 holding. Every
 * copy draws the chain and enforces its length, then the owner alone looks for characters and
 * starts bites. A bite passes through the character's DogBite, which calls back into holdCharacter
 * here and tells the other copies. A release undoes the joint, collider, spring and state together
 * in letGo.
 */
#include "Dog.h"

#include "CreatureMoves.h"
#include "DogBite.h"
#include "character/model/PlayerController.h"
#include "level/contacts/CharacterContact.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/FixedJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace creaturemoves;

namespace {
constexpr RemoteCall<> kReleaseHim{"ReleaseHim"};  // the dog's own, without arguments
}  // namespace

void Dog::visitFields(FieldVisitor& v) {
    v.field("layer", layer);
    v.field("RB", RB);
    v.field("myani", myani);
    v.field("fixedjoint2d", fixedjoint2d);
    v.field("LR", LR);
    v.field("Goulian", Goulian);
    v.field("keyaoren", keyaoren);
    v.field("dogID", dogID);
}

void Dog::onEnable() {
    // A dog that is enabled again keeps its number instead of joining the list twice.
    if (dogID >= 0) return;
    UIManager* board = UIManager::Instance(world());
    if (!board) return;
    board->Dogs.emplace_back(this);
    // The number is the index in the list, 0 for the first dog. DogBite sends it to other copies
    // and looks the dog up by it, so entries must keep their places.
    dogID = static_cast<int>(board->Dogs.size()) - 1;
}

void Dog::awake() {
    if (!RB) RB = gameObject().getComponent<Rigidbody2D>();
    if (!myani) myani = gameObject().getComponent<Animator>();
    if (NetworkView* view = viewOf(*this)) view->handle(kReleaseHim, [this] { ReleaseHim(); });
}

// Without an animator the state reads as 0 and setState does nothing.
int Dog::state() const {
    Animator* a = myani.get();
    return a ? a->getInteger("state") : 0;
}

void Dog::setState(int s) {
    if (Animator* a = myani.get(); a && a->getInteger("state") != s) a->setInteger("state", s);
}

void Dog::setPostFrequency(float hertz) {
    auto* spring = Goulian ? Goulian->getComponent<SpringJoint2D>() : nullptr;
    if (spring && spring->frequency() != hertz) spring->setFrequency(hertz);
}

void Dog::setBodyCollider(bool on) {
    if (auto* box = gameObject().getComponent<BoxCollider2D>(); box && box->enabled() != on)
        box->setEnabled(on);
}

void Dog::destroyFixedJoints() {
    // Removal waits for the end of the step: switched off now, the joints hold nothing meanwhile.
    for (FixedJoint2D* j : gameObject().getComponents<FixedJoint2D>()) {
        j->setEnabled(false);
        world().destroy(*j);
    }
    // Cleared at once, so heldCharacter and the bite check see no hold although the joints still
    // await removal.
    fixedjoint2d = nullptr;
}

// For 0.1 s onTriggerEnter starts no new bite.
void Dog::pauseBiting() {
    keyaoren = false;
    startSequence().wait(0.1).then([this] { keyaoren = true; });
}

// The joint itself is the record of who is held; a missing joint or connected body gives null.
PlayerController* Dog::heldCharacter() const {
    FixedJoint2D* j = fixedjoint2d.get();
    Rigidbody2D* body = j ? j->connectedBody() : nullptr;
    return body ? body->gameObject().getComponent<PlayerController>() : nullptr;
}

void Dog::holdCharacter(PlayerController& character) {
    setState(2);
    // Old joints go first, so that a repeated bite never leaves two joints holding.
    destroyFixedJoints();
    auto& joint = gameObject().addComponent<FixedJoint2D>();
    // Auto-configuration is off so that the fixed anchor (0, 0), the character's own origin, is
    // the one used.
    joint.setAutoConfigureConnectedAnchor(false);
    joint.setConnectedAnchor({0, 0});
    joint.setConnectedBody(character.gameObject().getComponent<Rigidbody2D>());
    fixedjoint2d = &joint;
    // ownerStep reads this collider as part of the hold: it stays off until letGo.
    setBodyCollider(false);
    setPostFrequency(2);
}

void Dog::letGo() {
    destroyFixedJoints();
    setBodyCollider(true);
    setPostFrequency(1);
    setState(0);
}

void Dog::ReleaseHim() {
    // The character is read before letGo, which drops the joint that leads to it. With nobody held
    // the call does nothing, so a repeated release is harmless.
    if (PlayerController* held = heldCharacter()) {
        held->bebitbydog = false;
        held->dogdeid = -1;
        letGo();
    }
}

void Dog::sendRelease() {
    // This copy has already let go, so only the others are told. Buffering lets a newcomer, who
    // replays the buffered bite, replay its release too.
    if (NetworkView* view = viewOf(*this)) view->send(kReleaseHim, net::RpcTarget::OthersBuffered);
}

void Dog::frameStep() {
    if (GameObject* post = Goulian.get()) {
        Vec3 anchor = post->transform().position();
        if (LineRenderer* chain = LR.get()) {
            chain->setPositionCount(2);
            chain->setPosition(0, anchor);
            chain->setPosition(1, transform().position());
        }
        Rigidbody2D* rb = RB.get();
        Vec2 at = rb ? rb->position() : transform().position().xy();
        // A dog more than 6 units from its post goes back to the post itself, not to the edge of
        // the circle. Transform and body move together, so neither keeps the old place.
        if ((at - anchor.xy()).magnitude() > kChain) {
            transform().setPosition(anchor);
            if (rb) rb->setPosition(anchor.xy());
        }
    }
    if (ownedHere(*this)) ownerStep();
}

void Dog::ownerStep() {
    if (state() == 2) {
        FixedJoint2D* j = fixedjoint2d.get();
        auto* box = gameObject().getComponent<BoxCollider2D>();
        if (j && j->connectedBody()) {
            Vec3 theirs = j->connectedBody()->transform().localScale();
            Vec3 mine = transform().localScale();
            // The held dog copies the sign of the character's x scale and keeps its own size: 0.8
            // beside a character at -1 becomes -0.8.
            float x = std::fabs(mine.x) * (theirs.x < 0 ? -1.0f : 1.0f);
            if (x != mine.x) transform().setLocalScale(Vec3{x, mine.y, 0});
            return;
        }
        // A joint that is switched off, or a body collider that is on, does not count as a lost
        // hold. A missing joint does, and so does an enabled one that has lost its body while the
        // collider is off.
        if (j && (!j->enabled() || (box && box->enabled()))) return;
        letGo();
        sendRelease();
        return;
    }
    auto hits = look(*this, kSight, layer);
    if (hits.empty()) {
        setState(0);
        stopHorizontal(RB.get());
        return;
    }
    // At one call per fixed step this makes 3 units per second.
    float step = 3 * world().time().fixedDeltaTime();
    for (Collider2D* hit : hits) {
        PlayerController* pc = charactercontact::characterOf(*hit);
        // Characters already bitten, by this or another dog, are not chased.
        if (!pc || pc->bebitbydog) continue;
        if (state() == 0) setState(1);
        Vec2 them = pc->transform().position().xy();
        face(transform(), them.x > transform().position().x);
        stepTowards(transform(), them, step);
    }
}

void Dog::onTriggerEnter(Collider2D& other) {
    if (!ownedHere(*this)) return;
    const GameObject& o = other.gameObject();
    // Hammers are handled before the bite checks, so a blow also counts while the dog is holding
    // or pausing.
    if (o.compareTag("Hammer")) {
        blow(other);
        return;
    }
    if (!o.compareTag("Player") || !keyaoren || state() == 2 || fixedjoint2d) return;
    PlayerController* pc = charactercontact::characterOf(other);
    if (!pc || pc->bebitbydog) return;
    auto* bite = pc->gameObject().getComponent<DogBite>();
    // A character without DogBite cannot be bitten, and the pause is not started for it.
    if (!bite) return;
    pauseBiting();
    // The character's side sets its flags, calls holdCharacter on this dog and sends the bite to
    // the others.
    bite->Dogbitme(dogID);
}

void Dog::blow(Collider2D& hammer) {
    if (state() == 2 && fixedjoint2d) {
        // The hold ends before the push, so the impulse does not drag the character along. The
        // pause keeps the dog from biting again at once.
        ReleaseHim();
        pauseBiting();
        sendRelease();
    }
    // The hammer head's parent is the hitter.
    Transform* head = hammer.transform().parent();
    PlayerController* hitter = head ? head->gameObject().getComponentInParent<PlayerController>()
                                    : charactercontact::characterOf(hammer);
    Rigidbody2D* rb = RB.get();
    if (!hitter || !rb) return;
    int p = hitter->Hammerpower;
    Vec2 d = direction(hitter->transform().position().xy(), rb->position());
    // For a hitter directly to the left, d is (1, 0): power 10 gives (10, 10), and power 20 gives
    // (30, 15).
    Vec2 impulse =
        p == 10 ? d * 10.0f + Vec2{0, 10} : d * (static_cast<float>(p) * 1.5f) + Vec2{0, 15};
    rb->addForce(impulse, ForceMode2D::Impulse);
}

}  // namespace hh
