#pragma once

#include <vector>

#include "Box2D.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh::detail {

class PhysicsEngine;

// Queries over the current fixtures; callers sync first. Casts come back by distance (then by
// collider creation), overlaps by collider creation; each collider at most once.
std::vector<RaycastHit2D> rayCastAll(PhysicsEngine& engine, Vec2 origin, Vec2 direction,
                                     float distance, LayerMask mask);
std::vector<RaycastHit2D> shapeCastAll(PhysicsEngine& engine, const b2Shape& shape,
                                       const b2Transform& start, Vec2 direction, float distance,
                                       LayerMask mask);
std::vector<Collider2D*> shapeOverlapAll(PhysicsEngine& engine, const b2Shape& shape,
                                         const b2Transform& at, LayerMask mask);
std::vector<Collider2D*> pointOverlapAll(PhysicsEngine& engine, Vec2 point, LayerMask mask);

}  // namespace hh::detail
