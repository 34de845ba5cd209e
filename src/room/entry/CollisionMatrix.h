#pragma once

namespace hh {

class PhysicsWorld;

// Which of the game's layers (8 to 22) meet: characters, auras, effects, hammers, idle
// characters, the hook line, ground, zones, props, light, editor items, creatures and
// ray-only things. Layers outside that range keep meeting everything.
void applyGameCollisionMatrix(PhysicsWorld& physics);

}  // namespace hh
