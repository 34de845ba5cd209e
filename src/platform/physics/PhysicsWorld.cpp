/*
 * Gives the rest of the program its way into the physics engine. Settings are read from and
 * written to the engine, with no second copy here. Each query first syncs pending scene changes,
 * then hands a ray, a point or a Box2D shape to the query helpers. The single-result queries run
 * the matching All query in full and take its front entry, so the order of that list decides the
 * answer. The constructor ties the engine's step to the world's loop.
 */
#include "PhysicsWorld.h"

#include <algorithm>

#include "detail/PhysicsEngine.h"
#include "detail/Queries.h"

namespace hh {
namespace {

// Hits come sorted by distance, so the front one is the nearest.
std::optional<RaycastHit2D> first(std::vector<RaycastHit2D> hits) {
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

Collider2D* first(const std::vector<Collider2D*>& found) {
    return found.empty() ? nullptr : found.front();
}

// Takes the full size, while SetAsBox wants half extents: size (2, -1) gives 1 and 0.5. The lower
// limit keeps a zero width or height from collapsing the polygon into a line or point, which Box2D
// cannot use.
b2PolygonShape queryBox(Vec2 size) {
    // A query box has no skin, so "touching" means touching the other shape's own skin.
    float hx = std::max(std::fabs(size.x) * 0.5f, 0.5f * b2_linearSlop);
    float hy = std::max(std::fabs(size.y) * 0.5f, 0.5f * b2_linearSlop);
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    box.m_radius = 0;
    return box;
}

// A negative radius counts as 0, which makes the circle a single point.
b2CircleShape queryCircle(float radius) {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    return circle;
}

// Callers give degrees and Box2D works in radians, so 90 becomes about 1.571.
b2Transform at(Vec2 p, float angleDegrees) {
    return b2Transform(detail::toB2(p), b2Rot(angleDegrees * kDegToRad));
}

}  // namespace

// The hook holds on to this object and the world, so it must not run once either is gone. The step
// length is read anew at each call, so a changed fixed time step applies from the next step.
PhysicsWorld::PhysicsWorld(World& world) : engine_(std::make_unique<detail::PhysicsEngine>(world)) {
    world.addLoopHook(LoopPhase::PhysicsStep,
                      [this, &world] { engine_->step(world.time().fixedDeltaTime()); });
}

// Defined here, where PhysicsEngine is a complete type, because unique_ptr needs that to delete it
// and the header only declares the class.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    return detail::fromB2(engine_->box2d().GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    b2Vec2 current = engine_->box2d().GetGravity();
    if (current.x == g.x && current.y == g.y) return;
    engine_->box2d().SetGravity(detail::toB2(g));
}

// A layer outside 0 to 31 collides with nothing, and the engine is not asked about it.
bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return engine_->layersCollide(a, b);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    engine_->setLayerCollision(a, b, collide);
}

// Agrees with layersCollide: a layer out of range gets an empty mask.
LayerMask PhysicsWorld::collisionMask(int layer) const {
    return layer < 0 || layer > 31 ? 0 : engine_->collisionMask(layer);
}

int PhysicsWorld::velocityIterations() const {
    return engine_->velocityIterations;
}
int PhysicsWorld::positionIterations() const {
    return engine_->positionIterations;
}
// Each solver runs at least one pass, so (0, 5) is stored as 1 and 5.
void PhysicsWorld::setIterations(int velocity, int position) {
    engine_->velocityIterations = std::max(1, velocity);
    engine_->positionIterations = std::max(1, position);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return engine_->queriesHitTriggers;
}
void PhysicsWorld::setQueriesHitTriggers(bool on) {
    engine_->queriesHitTriggers = on;
}
bool PhysicsWorld::queriesStartInColliders() const {
    return engine_->queriesStartInColliders;
}
void PhysicsWorld::setQueriesStartInColliders(bool on) {
    engine_->queriesStartInColliders = on;
}

uint64_t PhysicsWorld::collidersExamined() const {
    return engine_->collidersExamined();
}

void PhysicsWorld::syncTransforms() {
    engine_->sync();
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance,
                                                  LayerMask mask) {
    return first(raycastAll(origin, direction, distance, mask));
}

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   LayerMask mask) {
    // Has to come before the cast, or a collider moved since the last sync would be hit at its old
    // place.
    engine_->sync();
    return detail::rayCastAll(*engine_, origin, direction, distance, mask);
}

std::optional<RaycastHit2D> PhysicsWorld::boxCast(Vec2 origin, Vec2 size, float angleDegrees,
                                                  Vec2 direction, float distance, LayerMask mask) {
    return first(boxCastAll(origin, size, angleDegrees, direction, distance, mask));
}

// The origin is where the centre of the box starts, not one of its corners.
std::vector<RaycastHit2D> PhysicsWorld::boxCastAll(Vec2 origin, Vec2 size, float angleDegrees,
                                                   Vec2 direction, float distance, LayerMask mask) {
    engine_->sync();
    b2PolygonShape box = queryBox(size);
    return detail::shapeCastAll(*engine_, box, at(origin, angleDegrees), direction, distance, mask);
}

std::optional<RaycastHit2D> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction,
                                                     float distance, LayerMask mask) {
    return first(circleCastAll(origin, radius, direction, distance, mask));
}

std::vector<RaycastHit2D> PhysicsWorld::circleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                      float distance, LayerMask mask) {
    engine_->sync();
    b2CircleShape circle = queryCircle(radius);
    // A circle is the same at every angle, so 0 will do.
    return detail::shapeCastAll(*engine_, circle, at(origin, 0), direction, distance, mask);
}

// When several colliders cover the point, the one created first is returned, whatever its distance
// or size.
Collider2D* PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask) {
    return first(overlapPointAll(point, mask));
}

std::vector<Collider2D*> PhysicsWorld::overlapPointAll(Vec2 point, LayerMask mask) {
    engine_->sync();
    return detail::pointOverlapAll(*engine_, point, mask);
}

Collider2D* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) {
    return first(overlapCircleAll(center, radius, mask));
}

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    engine_->sync();
    b2CircleShape circle = queryCircle(radius);
    return detail::shapeOverlapAll(*engine_, circle, at(center, 0), mask);
}

Collider2D* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask) {
    return first(overlapBoxAll(center, size, angleDegrees, mask));
}

// The box turns about its own centre: size (4, 2) at 90 degrees covers 2 across and 4 up.
std::vector<Collider2D*> PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                     LayerMask mask) {
    engine_->sync();
    b2PolygonShape box = queryBox(size);
    return detail::shapeOverlapAll(*engine_, box, at(center, angleDegrees), mask);
}

}  // namespace hh
