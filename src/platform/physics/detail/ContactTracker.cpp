/*
 * Counts touching Box2D contacts per pair of colliders and turns the difference between two steps
 * into callbacks. contactBegan and contactEnded keep the running list while Box2D works; afterStep
 * has it copied, adds the kinematic trigger pairs that Box2D makes no contacts for, compares the
 * sorted result with the last one and delivers. Colliders that leave between steps have their
 * trigger exits queued, and deliverPending hands these out. The lists must stay sorted by creation
 * id, since lookup, merge and comparison depend on it.
 */
#include "ContactTracker.h"

#include <algorithm>
#include <optional>

#include "PhysicsEngine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::detail {
namespace {

// Looks at the ancestors too, since a child goes down with the parent that is being destroyed.
bool dying(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.isDestroyQueued() || g.isBeingDestroyed()) return true;
    }
    return false;
}

}  // namespace

std::vector<ContactTracker::Touching>::iterator ContactTracker::findTouching(uint64_t idA,
                                                                             uint64_t idB) {
    // Gives the pair or, when it is absent, the place to insert it, so callers compare both ids
    // before they use the entry.
    return std::lower_bound(touching_.begin(), touching_.end(), std::pair{idA, idB},
                            [](const Touching& t, const std::pair<uint64_t, uint64_t>& key) {
                                return t.idA != key.first ? t.idA < key.first : t.idB < key.second;
                            });
}

std::optional<ContactTracker::Touching> ContactTracker::pairOf(const b2Contact& contact) {
    Collider2D* a = PhysicsEngine::colliderOf(contact.GetFixtureA());
    Collider2D* b = PhysicsEngine::colliderOf(contact.GetFixtureB());
    if (!a || !b || a == b) return std::nullopt;
    // One order for both ways round: contacts reported as (7, 3) and (3, 7) share the entry (3,
    // 7).
    if (a->creationId() > b->creationId()) std::swap(a, b);
    return Touching{a->creationId(), b->creationId(), a, b, 0};
}

void ContactTracker::contactBegan(const b2Contact& contact) {
    auto pair = pairOf(contact);
    if (!pair) return;
    auto it = findTouching(pair->idA, pair->idB);
    // A pair may touch through several fixtures: two begins make the count 2, and the pair lasts
    // until the second end.
    if (it != touching_.end() && it->idA == pair->idA && it->idB == pair->idB)
        ++it->contacts;
    else
        touching_.insert(it, {pair->idA, pair->idB, pair->a, pair->b, 1});
}

// Box2D also calls this when a touching fixture is destroyed, which removes the pair before its
// collider pointers go stale.
void ContactTracker::contactEnded(const b2Contact& contact) {
    auto pair = pairOf(contact);
    if (!pair) return;
    auto it = findTouching(pair->idA, pair->idB);
    if (it == touching_.end() || it->idA != pair->idA || it->idB != pair->idB) return;
    if (--it->contacts == 0) touching_.erase(it);
}

void ContactTracker::collect(std::vector<Pair>& out) const {
    out.clear();
    // A collider's fixtures are all triggers or none, so the pair's kind is its colliders'.
    for (const Touching& t : touching_)
        out.push_back({t.idA, t.idB, t.a->isTrigger_ || t.b->isTrigger_, t.a, t.b});
    const size_t fromBox2D = out.size();
    collectKinematicSensorPairs(out);
    if (out.size() == fromBox2D) return;
    // The part from touching_ is in order already, so the new tail is sorted and merged in.
    // Duplicates arise when two kinematic bodies find each other or a pair overlaps through
    // several fixtures.
    std::sort(out.begin() + static_cast<long>(fromBox2D), out.end());
    std::inplace_merge(out.begin(), out.begin() + static_cast<long>(fromBox2D), out.end());
    out.erase(std::unique(out.begin(), out.end(),
                          [](const Pair& x, const Pair& y) { return x.sameAs(y); }),
              out.end());
}

// Box2D makes no contacts unless one body is dynamic. A trigger on a kinematic body must still
// meet static and kinematic colliders (moving zones, kinematic characters), so those pairs are
// found here. Static bodies still meet nothing static.
void ContactTracker::collectKinematicSensorPairs(std::vector<Pair>& out) const {
    const b2World& world = engine_.box2d();
    for (Rigidbody2D* rb : engine_.bodies()) {
        b2Body* body = rb->body_;
        // A disabled body has no broad-phase boxes for GetAABB to read.
        if (!body || !body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* self = PhysicsEngine::colliderOf(f);
            if (!self) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                queryAabb(world, f->GetAABB(child), [&](b2Fixture* g) {
                    b2Body* other = g->GetBody();
                    // Pairs with a dynamic body come from Box2D's contacts. Returning true keeps
                    // the query going.
                    if (other == body || other->GetType() == b2_dynamicBody) return true;
                    if (!f->IsSensor() && !g->IsSensor()) return true;
                    Collider2D* partner = PhysicsEngine::colliderOf(g);
                    // A query does not pass through the contact filter, so the layers and, below,
                    // joints that forbid contact are checked by hand.
                    if (!partner || partner == self ||
                        !engine_.layersCollide(self->builtLayer_, partner->builtLayer_))
                        return true;
                    for (b2JointEdge* je = body->GetJointList(); je; je = je->next)
                        if (je->other == other && !je->joint->GetCollideConnected()) return true;
                    bool touching = false;
                    // The query compares enlarged boxes; this tests the shapes themselves.
                    for (int32 gc = 0; gc < g->GetShape()->GetChildCount() && !touching; ++gc)
                        touching = b2TestOverlap(f->GetShape(), child, g->GetShape(), gc,
                                                 body->GetTransform(), other->GetTransform());
                    if (!touching) return true;
                    Collider2D* a = self;
                    Collider2D* b = partner;
                    if (a->creationId() > b->creationId()) std::swap(a, b);
                    out.push_back({a->creationId(), b->creationId(), true, a, b});
                    return true;
                });
            }
        }
    }
}

void ContactTracker::afterStep() {
    collect(scratch_);
    // Kept between steps: their room is reused. Nothing in the callbacks comes back here.
    std::vector<Pair>& enters = enters_;
    std::vector<Pair>& stays = stays_;
    std::vector<Pair>& exits = exits_;
    enters.clear();
    stays.clear();
    exits.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With (1,2), (3,4) before and (3,4), (3,5) now, (1,2) is an
    // exit, (3,4) a stay and (3,5) an enter. A pair that turned from solid to trigger sorts as
    // another key, so it exits and enters.
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
            exits.push_back(pairs_[i++]);
        } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
            enters.push_back(scratch_[j++]);
        } else {
            stays.push_back(scratch_[j++]);
            ++i;
        }
    }
    // Before the callbacks, so that a collider removed by one of them is looked up among the
    // current pairs, including those that have just entered.
    pairs_.swap(scratch_);

    // Callbacks may switch colliders off: that queues exits, delivered before and after the rest.
    deliverPending();
    for (const Pair& p : enters) {
        if (p.trigger) {
            deliverTrigger(Kind::Enter, *p.a, *p.b);
            deliverTrigger(Kind::Enter, *p.b, *p.a);
        } else {
            deliverCollisionEnter(*p.a, *p.b);
            deliverCollisionEnter(*p.b, *p.a);
        }
    }
    for (const Pair& p : stays) {
        // Solid pairs report their beginning and nothing after it.
        if (!p.trigger) continue;
        deliverTrigger(Kind::Stay, *p.a, *p.b);
        deliverTrigger(Kind::Stay, *p.b, *p.a);
    }
    for (const Pair& p : exits) {
        if (!p.trigger) continue;
        deliverTrigger(Kind::Exit, *p.a, *p.b);
        deliverTrigger(Kind::Exit, *p.b, *p.a);
    }
    deliverPending();
}

void ContactTracker::colliderRemoved(Collider2D& c) {
    uint64_t id = c.creationId();
    auto involved = [id](const Pair& p) { return p.idA == id || p.idB == id; };
    // Queued through Ref, because the collider may be gone at delivery. Removing the pair keeps
    // the next comparison from reporting the exit a second time.
    for (const Pair& p : pairs_)
        if (involved(p) && p.trigger) pendingExits_.push_back({p.a, p.b});
    std::erase_if(pairs_, involved);
}

void ContactTracker::deliverExitsOf(Collider2D& c) {
    std::vector<PendingExit> mine;
    // Taken off the queue before the calls, so a callback that queues or drops exits cannot
    // disturb this loop.
    std::erase_if(pendingExits_, [&](const PendingExit& e) {
        if (e.a.get() != &c && e.b.get() != &c) return false;
        mine.push_back(e);
        return true;
    });
    for (const PendingExit& e : mine) {
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b) continue;
        deliverTrigger(Kind::Exit, *a, *b);
        deliverTrigger(Kind::Exit, *b, *a);
    }
}

void ContactTracker::forget(Collider2D& c) {
    std::erase_if(pendingExits_,
                  [&](const PendingExit& e) { return e.a.get() == &c || e.b.get() == &c; });
    uint64_t id = c.creationId();
    std::erase_if(pairs_, [id](const Pair& p) { return p.idA == id || p.idB == id; });
}

void ContactTracker::deliverPending() {
    // A callback can switch off a further collider and queue more exits; these go into the emptied
    // queue and make the next round.
    while (!pendingExits_.empty()) {
        std::vector<PendingExit> batch;
        batch.swap(pendingExits_);
        for (const PendingExit& e : batch) {
            Collider2D* a = e.a.get();
            Collider2D* b = e.b.get();
            if (!a || !b) continue;
            deliverTrigger(Kind::Exit, *a, *b);
            deliverTrigger(Kind::Exit, *b, *a);
        }
    }
}

// Listeners: the components on the collider's object and on its body's object, while those
// objects are active and not being destroyed, and the components enabled.
template <class Fn>
void ContactTracker::forEachListener(Collider2D& collider, Fn&& fn) {
    GameObject* objects[2] = {&collider.gameObject(), nullptr};
    // Skipped when both are the same object, whose components would otherwise hear the event
    // twice.
    if (Rigidbody2D* rb = collider.body_; rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy() || dying(*o)) continue;
        // By index: a callback may add components.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            // Checked right before each call, so a component disabled by an earlier callback is
            // passed over.
            if (c->hearsPhysicsEvents() && c->isActiveAndEnabled()) fn(*c);
        }
    }
}

void ContactTracker::deliverTrigger(Kind kind, Collider2D& self, Collider2D& other) {
    forEachListener(self, [&](Component& c) {
        switch (kind) {
            case Kind::Enter:
                c.onTriggerEnter(other);
                break;
            case Kind::Stay:
                c.onTriggerStay(other);
                break;
            case Kind::Exit:
                c.onTriggerExit(other);
                break;
        }
    });
}

void ContactTracker::deliverCollisionEnter(Collider2D& self, Collider2D& other) {
    Collision2D collision;
    collision.collider = &other;
    collision.rigidbody = other.body_;
    // With a body the object is the body's, so touching a wheel collider below a car reports the
    // car.
    collision.gameObject = other.body_ ? &other.body_->gameObject() : &other.gameObject();
    collision.ownCollider = &self;
    collision.ownRigidbody = self.body_;
    forEachListener(self, [&](Component& c) { c.onCollisionEnter(collision); });
}

}  // namespace hh::detail
