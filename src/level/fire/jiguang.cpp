/*
 * Measures a beam by raycast each frame and gives the result to both the collider and the drawn
 * line. beamEnd finds where one direction stops, and frameStep calls it upward and, unless Half is
 * set, downward.
 */
#include "jiguang.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"

namespace hh {

void jiguang::visitFields(FieldVisitor& v) {
    v.field("Length", Length);
    v.field("Mymask", Mymask);
    v.field("LR", LR);
    v.field("Colli", Colli);
    v.field("v2list", v2list);
    v.field("Half", Half);
}

void jiguang::start() {
    if (!LR) LR = gameObject().getComponent<LineRenderer>();
    if (!Colli) Colli = gameObject().getComponent<EdgeCollider2D>();
}

Vec2 jiguang::beamEnd(Vec2 from, Vec2 direction) const {
    auto hit = PhysicsWorld::of(world()).raycast(from, direction, static_cast<float>(Length),
                                                 static_cast<LayerMask>(Mymask));
    // A miss puts the end at the full Length along the direction.
    return hit ? hit->point : from + direction * static_cast<float>(Length);
}

void jiguang::frameStep() {
    Vec2 at = transform().position().xy();
    Vec2 up = transform().up();
    Vec2 p1 = beamEnd(at, up);
    Vec2 p0 = Half ? at : beamEnd(at, up * -1.0f);
    float d1 = (p1 - at).magnitude();
    float d0 = (p0 - at).magnitude();
    // The collider takes distances along the object's own up axis, while the line below takes
    // world points. Blocked 2 units up and free for 5 down, the points are (0, -5) and (0, 2).
    v2list = Half ? std::vector<Vec2>{{0, d1}, {0, 0}} : std::vector<Vec2>{{0, -d0}, {0, d1}};
    // An unchanged beam leaves the collider alone instead of setting its shape every frame.
    if (EdgeCollider2D* edge = Colli.get(); edge && edge->points() != v2list)
        edge->setPoints(v2list);
    if (LineRenderer* line = LR.get()) {
        line->setPositionCount(2);
        line->setPosition(0, Vec3{p0.x, p0.y, 0});
        line->setPosition(1, Vec3{p1.x, p1.y, 0});
    }
}

}  // namespace hh
