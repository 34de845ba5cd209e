/*
 * Adds the concrete physics components to the type registry in one place, so a new collider or
 * joint class needs its own line here; the shared base classes are left out.
 */
#include "PhysicsComponents.h"

#include "BoxCollider2D.h"
#include "CircleCollider2D.h"
#include "EdgeCollider2D.h"
#include "FixedJoint2D.h"
#include "PolygonCollider2D.h"
#include "RelativeJoint2D.h"
#include "Rigidbody2D.h"
#include "SpringJoint2D.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerPhysicsComponents(ComponentTypes& types) {
    types.add<Rigidbody2D>();
    types.add<BoxCollider2D>();
    types.add<CircleCollider2D>();
    types.add<PolygonCollider2D>();
    types.add<EdgeCollider2D>();
    types.add<SpringJoint2D>();
    types.add<RelativeJoint2D>();
    types.add<FixedJoint2D>();
}

}  // namespace hh
