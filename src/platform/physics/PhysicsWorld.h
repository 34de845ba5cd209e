#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "PhysicsTypes.h"
#include "platform/core/World.h"

namespace hh {

namespace detail {
class PhysicsEngine;
}

// The 2D physics of one World: settings, the layer collision matrix and the queries. The
// simulation steps inside every fixed step, after the components' fixed steps; trigger and
// contact events follow each step (exits of removed colliders first, then enters, stays and exits
// in the order of the colliders' creation).
//
// Queries see the transforms as they are now, hit triggers and report a collider they start in at
// distance 0 (both switchable). Casts return hits by distance, overlaps by collider creation.
class PhysicsWorld final : public WorldService {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    static PhysicsWorld& of(World& world) { return world.service<PhysicsWorld>(); }

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);  // default (0, -9.81)

    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);  // symmetric; all pairs collide at first
    LayerMask collisionMask(int layer) const;            // the layers `layer` collides with

    int velocityIterations() const;
    int positionIterations() const;
    void setIterations(int velocity, int position);  // default 8 and 3

    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool on);
    bool queriesStartInColliders() const;
    void setQueriesStartInColliders(bool on);

    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance,
                                        LayerMask mask = kAllLayers);
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                         LayerMask mask = kAllLayers);
    std::optional<RaycastHit2D> boxCast(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                        float distance, LayerMask mask = kAllLayers);
    std::vector<RaycastHit2D> boxCastAll(Vec2 origin, Vec2 size, float angleDegrees, Vec2 direction,
                                         float distance, LayerMask mask = kAllLayers);
    std::optional<RaycastHit2D> circleCast(Vec2 origin, float radius, Vec2 direction,
                                           float distance, LayerMask mask = kAllLayers);
    std::vector<RaycastHit2D> circleCastAll(Vec2 origin, float radius, Vec2 direction,
                                            float distance, LayerMask mask = kAllLayers);

    Collider2D* overlapPoint(Vec2 point, LayerMask mask = kAllLayers);
    std::vector<Collider2D*> overlapPointAll(Vec2 point, LayerMask mask = kAllLayers);
    Collider2D* overlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers);
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius,
                                              LayerMask mask = kAllLayers);
    Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask = kAllLayers);
    std::vector<Collider2D*> overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                           LayerMask mask = kAllLayers);

    // Pushes pending transform, shape and joint changes into the simulation now (queries and
    // steps do this themselves).
    void syncTransforms();

    // How many colliders the syncs have checked or rebuilt so far: what keeping the simulation in
    // step with the scene costs, for tests and benchmarks that watch it.
    uint64_t collidersExamined() const;

    detail::PhysicsEngine& engine() { return *engine_; }

  private:
    std::unique_ptr<detail::PhysicsEngine> engine_;
};

}  // namespace hh
