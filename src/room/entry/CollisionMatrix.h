#pragma once

namespace hh {

class PhysicsWorld;

// Which of the game's layers (`PlayerOther` to `RayOnly`, platform/core/Layers.h) meet:
// characters, auras, effects, hammers, idle characters, the hook line, ground, zones, props,
// light, editor items, creatures and ray-only things. Layers outside that range keep meeting
// everything.
void applyGameCollisionMatrix(PhysicsWorld& physics);

}  // namespace hh
