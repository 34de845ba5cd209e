/*
 * Stateless helpers that the creatures call from their own steps and triggers: ownership decides
 * whether a copy may act, and the rest senses, moves or turns it.
 */
#include "CreatureMoves.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::creaturemoves {

NetworkView* viewOf(const Component& creature) {
    return creature.gameObject().getComponent<NetworkView>();
}

bool ownedHere(const Component& creature) {
    NetworkView* view = viewOf(creature);
    // An object without a network view counts as owned, so it runs offline.
    return !view || view->isMine();
}

std::vector<Collider2D*> look(const Component& creature, float radius, int mask) {
    return PhysicsWorld::of(creature.world())
        .overlapCircleAll(creature.transform().position().xy(), radius,
                          static_cast<LayerMask>(mask));
}

void stepTowards(Transform& self, Vec2 target, float maxStep) {
    Vec2 here = self.position().xy();
    Vec2 gap = target - here;
    float d = gap.magnitude();
    // From (0, 0) to (3, 4) with maxStep 1 the distance is 5, so the next point is (0.6, 0.8).
    // Within maxStep it lands exactly on the target and never overshoots.
    Vec2 next = d <= maxStep || d == 0 ? target : here + gap * (maxStep / d);
    self.setPosition(Vec3{next.x, next.y, 0});
    // The body gets the same position, so that physics and transform agree.
    if (auto* rb = self.gameObject().getComponent<Rigidbody2D>()) rb->setPosition(next);
}

void face(Transform& self, bool right) {
    Vec3 s = self.localScale();
    float x = std::fabs(s.x) * (right ? 1.0f : -1.0f);
    if (x != s.x) self.setLocalScale(Vec3{x, s.y, s.z});
}

void stopHorizontal(Rigidbody2D* body) {
    if (!body) return;
    Vec2 v = body->velocity();
    if (v.x != 0) body->setVelocity({0, v.y});
}

Vec2 direction(Vec2 from, Vec2 to) {
    Vec2 d = to - from;
    // Callers scale this into an impulse, so coinciding points give no push.
    return d.magnitude() < 0.00001f ? Vec2{} : d.normalized();
}

}  // namespace hh::creaturemoves
