#pragma once

namespace hh {

class ComponentTypes;

// Lets content files name the physics components (Rigidbody2D, the colliders, the joints).
void registerPhysicsComponents(ComponentTypes& types);

}  // namespace hh
