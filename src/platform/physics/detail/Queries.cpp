/*
 * Answers ray, shape-cast and overlap questions against the engine's Box2D world. Each query takes
 * candidate fixtures from Box2D, drops those that accepts() refuses, runs an exact test where the
 * candidates came from a box search, and passes the results to finishHits or finishColliders.
 * Those two reduce several fixtures or shape children to one entry per collider and put the
 * entries in a repeatable order. Nothing here calls sync(), so the answers reflect the bodies and
 * fixtures as they stand when the query runs.
 */
#include "Queries.h"

#include <algorithm>
#include <cmath>

#include "PhysicsEngine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace hh::detail {
namespace {

// Keeps cast lengths finite for Box2D (an "infinite" ray is common in game code).
constexpr float kMaxCastDistance = 100000.0f;

// The null check must come first, because the layer test goes through the collider to its game
// object. Triggers are sensor fixtures, and they pass only while queriesHitTriggers is set.
bool accepts(const PhysicsEngine& engine, const b2Fixture* f, LayerMask mask) {
    Collider2D* c = PhysicsEngine::colliderOf(f);
    if (!c) return false;
    if (!(mask & layerBit(c->gameObject().layer()))) return false;
    return engine.queriesHitTriggers || !f->IsSensor();
}

// Written as a negated comparison so that NaN gives 0 too, along with zero and negative distances.
// An infinite distance becomes 100000.
float castLength(float distance) {
    if (!(distance > 0)) return 0;
    return std::min(distance, kMaxCastDistance);
}

// One hit per collider, the nearest; then by distance and creation.
std::vector<RaycastHit2D> finishHits(std::vector<RaycastHit2D> hits) {
    // std::unique removes only neighbours, so hits are first grouped by collider with the nearest
    // in front. For example, collider 7 at distances 4 and 2 and collider 3 at 2 become 3@2, 7@2,
    // 7@4; the last is dropped, and the second sort leaves 3 before 7 because their distances tie.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.collider != y.collider) return x.collider->creationId() < y.collider->creationId();
        return x.distance < y.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit2D& x, const RaycastHit2D& y) {
                               return x.collider == y.collider;
                           }),
               hits.end());
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->creationId() < y.collider->creationId();
    });
    for (RaycastHit2D& h : hits) h.rigidbody = h.collider->attachedRigidbody();
    return hits;
}

// Sorting by creation id rather than by pointer keeps the order independent of memory addresses,
// and it also brings duplicates together for std::unique.
std::vector<Collider2D*> finishColliders(std::vector<Collider2D*> found) {
    std::sort(found.begin(), found.end(), [](const Collider2D* x, const Collider2D* y) {
        return x->creationId() < y->creationId();
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A point has no area, so the broad-phase search gets a box reaching one linear slop to each side.
// The box only finds candidates; callers still run TestPoint.
b2AABB pointBox(Vec2 p) {
    b2AABB box;
    box.lowerBound = toB2(p) - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = toB2(p) + b2Vec2(b2_linearSlop, b2_linearSlop);
    return box;
}

class RayCollector final : public b2RayCastCallback {
  public:
    RayCollector(const PhysicsEngine& e, LayerMask mask, float length)
        : engine_(e), mask_(mask), length_(length) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        // To Box2D, -1 means ignore this fixture and carry on with the ray unclipped. Returning 0
        // would end the cast at the first refused fixture.
        if (!accepts(engine_, f, mask_)) return -1.0f;
        RaycastHit2D h;
        h.collider = PhysicsEngine::colliderOf(f);
        h.point = fromB2(point);
        h.normal = fromB2(normal);
        h.fraction = fraction;
        h.distance = fraction * length_;
        h.centroid = h.point;
        hits.push_back(h);
        return 1.0f;  // keep going: every hit is collected
    }
    std::vector<RaycastHit2D> hits;

  private:
    const PhysicsEngine& engine_;
    LayerMask mask_;
    float length_;
};

}  // namespace

std::vector<RaycastHit2D> rayCastAll(PhysicsEngine& engine, Vec2 origin, Vec2 direction,
                                     float distance, LayerMask mask) {
    Vec2 dir = direction.normalized();
    float length = castLength(distance);
    RayCollector collector(engine, mask, length);
    // Box2D asserts on a ray of zero length, so a zero direction or distance skips the cast. The
    // start test below still runs.
    if (length > 0 && dir.sqrMagnitude() > 0)
        engine.box2d().RayCast(&collector, toB2(origin), toB2(origin + dir * length));
    if (engine.queriesStartInColliders) {
        // Box2D's ray misses the shape it starts in; the game's aim and checks expect a hit.
        queryAabb(engine.box2d(), pointBox(origin), [&](b2Fixture* f) {
            if (accepts(engine, f, mask) && f->TestPoint(toB2(origin))) {
                RaycastHit2D h;
                h.collider = PhysicsEngine::colliderOf(f);
                h.point = origin;
                h.centroid = origin;
                // There is no surface crossing at the start point, so the normal simply faces back
                // along the ray. Fraction and distance keep the defaults of RaycastHit2D.
                h.normal = -dir;
                collector.hits.push_back(h);
            }
            return true;
        });
    }
    return finishHits(std::move(collector.hits));
}

std::vector<RaycastHit2D> shapeCastAll(PhysicsEngine& engine, const b2Shape& shape,
                                       const b2Transform& start, Vec2 direction, float distance,
                                       LayerMask mask) {
    Vec2 dir = direction.normalized();
    // A zero direction forces length 0 whatever the distance, which turns the cast into a plain
    // overlap test at the start.
    float length = dir.sqrMagnitude() > 0 ? castLength(distance) : 0;
    b2Vec2 travel = toB2(dir * length);
    b2AABB box, endBox;
    shape.ComputeAABB(&box, start, 0);
    b2Transform end(start.p + travel, start.q);
    shape.ComputeAABB(&endBox, end, 0);
    // The shape moves without rotating, so the box around its start and end boxes covers the whole
    // sweep.
    box.Combine(endBox);

    std::vector<RaycastHit2D> hits;
    Vec2 origin = fromB2(start.p);
    queryAabb(engine.box2d(), box, [&](b2Fixture* f) {
        if (!accepts(engine, f, mask)) return true;
        const b2Transform& xf = f->GetBody()->GetTransform();
        // Chain shapes have one child per edge, and each is tested separately. finishHits later
        // keeps the nearest hit of the collider.
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            RaycastHit2D h;
            h.collider = PhysicsEngine::colliderOf(f);
            // Overlap at the start is handled apart because b2ShapeCast reports no hit for shapes
            // that already touch.
            if (b2TestOverlap(f->GetShape(), child, &shape, 0, xf, start)) {
                if (!engine.queriesStartInColliders) continue;
                h.point = origin;
                h.centroid = origin;
                h.normal = -dir;
                hits.push_back(h);
                continue;
            }
            if (length <= 0) continue;
            b2ShapeCastInput input;
            input.proxyA.Set(f->GetShape(), child);
            input.proxyB.Set(&shape, 0);
            input.transformA = xf;
            input.transformB = start;
            // Only the query shape, proxy B, moves; the fixture is held at its current transform
            // for the whole cast.
            input.translationB = travel;
            b2ShapeCastOutput output;
            if (!b2ShapeCast(&output, &input)) continue;
            h.fraction = output.lambda;
            // Lambda is the fraction of the travel done at contact: with length 10 and lambda 0.25
            // the distance is 2.5, and the centroid lies 2.5 along dir from the start.
            h.distance = output.lambda * length;
            h.point = fromB2(output.point);
            h.normal = fromB2(output.normal).normalized();
            // Makes the reported normal oppose the motion, whichever way round it came out.
            if (Vec2::dot(h.normal, dir) > 0) h.normal = -h.normal;
            h.centroid = origin + dir * h.distance;
            hits.push_back(h);
        }
        return true;
    });
    return finishHits(std::move(hits));
}

std::vector<Collider2D*> shapeOverlapAll(PhysicsEngine& engine, const b2Shape& shape,
                                         const b2Transform& at, LayerMask mask) {
    b2AABB box;
    shape.ComputeAABB(&box, at, 0);
    std::vector<Collider2D*> found;
    queryAabb(engine.box2d(), box, [&](b2Fixture* f) {
        if (!accepts(engine, f, mask)) return true;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            if (b2TestOverlap(f->GetShape(), child, &shape, 0, f->GetBody()->GetTransform(), at)) {
                found.push_back(PhysicsEngine::colliderOf(f));
                // One overlapping child is enough to report the collider.
                break;
            }
        }
        return true;
    });
    return finishColliders(std::move(found));
}

std::vector<Collider2D*> pointOverlapAll(PhysicsEngine& engine, Vec2 point, LayerMask mask) {
    std::vector<Collider2D*> found;
    queryAabb(engine.box2d(), pointBox(point), [&](b2Fixture* f) {
        // The box search can return fixtures that are merely near the point, so TestPoint decides.
        // Edge and chain shapes have no interior and never pass it.
        if (accepts(engine, f, mask) && f->TestPoint(toB2(point)))
            found.push_back(PhysicsEngine::colliderOf(f));
        return true;
    });
    return finishColliders(std::move(found));
}

}  // namespace hh::detail
