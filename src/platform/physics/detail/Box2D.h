#pragma once

// The only way into Box2D: platform/physics sources include this, nothing outside them does.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh::detail {

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

inline b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Adapts a callable to Box2D's AABB query callback.
template <class Fn>
class QueryFn final : public b2QueryCallback {
  public:
    explicit QueryFn(Fn fn) : fn_(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn_(fixture); }

  private:
    Fn fn_;
};

template <class Fn>
void queryAabb(const b2World& world, const b2AABB& box, Fn fn) {
    QueryFn<Fn> callback(std::move(fn));
    world.QueryAABB(&callback, box);
}

}  // namespace hh::detail
