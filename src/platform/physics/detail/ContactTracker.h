#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"

class b2Contact;

namespace hh {
class Collider2D;
class GameObject;
}  // namespace hh

namespace hh::detail {

class PhysicsEngine;

// Turns Box2D's touching contacts into trigger and collision events keyed by collider, so that a
// rebuilt fixture is not a new contact. The touching pairs are kept up to date from Box2D's begin
// and end callbacks; after each step they are diffed against the previous step's and delivered,
// in collider creation order: the exits of colliders removed since the last step, then enters,
// stays and exits.
class ContactTracker {
  public:
    explicit ContactTracker(PhysicsEngine& engine) : engine_(engine) {}

    void afterStep();
    // A Box2D contact started or stopped touching (or was destroyed while touching).
    void contactBegan(const b2Contact& contact);
    void contactEnded(const b2Contact& contact);
    // A collider left the simulation (disabled, deactivated, destroyed): its trigger pairs end.
    void colliderRemoved(Collider2D& collider);
    // The collider is about to be destroyed: its queued exits are delivered now.
    void deliverExitsOf(Collider2D& collider);
    // Drops a collider that can no longer be called back (its destructor runs).
    void forget(Collider2D& collider);

    size_t touchingPairCount() const { return pairs_.size(); }

  private:
    struct Pair {
        uint64_t idA, idB;  // creation ids, idA < idB
        bool trigger;
        Collider2D* a;
        Collider2D* b;
        bool operator<(const Pair& o) const {
            if (idA != o.idA) return idA < o.idA;
            if (idB != o.idB) return idB < o.idB;
            return trigger < o.trigger;
        }
        bool sameAs(const Pair& o) const {
            return idA == o.idA && idB == o.idB && trigger == o.trigger;
        }
    };
    struct PendingExit {
        Ref<Collider2D> a, b;
    };
    enum class Kind { Enter, Stay, Exit };

    void collect(std::vector<Pair>& out) const;
    void collectKinematicSensorPairs(std::vector<Pair>& out) const;
    void deliverPending();
    void deliverTrigger(Kind kind, Collider2D& self, Collider2D& other);
    void deliverCollisionEnter(Collider2D& self, Collider2D& other);
    template <class Fn>
    void forEachListener(Collider2D& collider, Fn&& fn);

    // Pairs of colliders with touching Box2D contacts now, sorted by creation ids.
    struct Touching {
        uint64_t idA, idB;
        Collider2D* a;
        Collider2D* b;
        int contacts;
    };
    std::vector<Touching>::iterator findTouching(uint64_t idA, uint64_t idB);
    // The contact's colliders in creation order, none for a fixture of no collider.
    static std::optional<Touching> pairOf(const b2Contact& contact);

    PhysicsEngine& engine_;
    std::vector<Touching> touching_;
    std::vector<Pair> pairs_;  // touching after the last step, sorted
    std::vector<Pair> scratch_;
    std::vector<Pair> enters_, stays_, exits_;  // of the step being delivered
    std::vector<PendingExit> pendingExits_;
};

}  // namespace hh::detail
