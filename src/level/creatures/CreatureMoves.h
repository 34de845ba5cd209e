#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh {

class Component;
class Collider2D;
class NetworkView;
class PlayerController;
class Rigidbody2D;
class Transform;

// Movement and sensing the creatures share.
namespace creaturemoves {

// Whether this copy runs the creature: its owner (the host for placed creatures), or offline.
bool ownedHere(const Component& creature);
NetworkView* viewOf(const Component& creature);
// Colliders of `mask` overlapping a circle around the creature.
std::vector<Collider2D*> look(const Component& creature, float radius, int mask);
// Steps the creature's position towards `target` by at most `maxStep` (z 0).
void stepTowards(Transform& self, Vec2 target, float maxStep);
// Faces right (positive x scale) or left, keeping the scale's size.
void face(Transform& self, bool right);
// Keeps the vertical speed, stops the horizontal one (only when it moves).
void stopHorizontal(Rigidbody2D* body);
// Unit vector from `from` to `to`, zero when they (nearly) coincide.
Vec2 direction(Vec2 from, Vec2 to);

}  // namespace creaturemoves
}  // namespace hh
