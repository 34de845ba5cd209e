#pragma once

#include <string_view>
#include <vector>

#include "Box2D.h"

namespace hh {
struct ColliderShape;
class Log;
}  // namespace hh

namespace hh::detail {

// The larger of the two axis lengths of a matrix: how a circle's radius scales.
float axisScale(const Affine2& m);

// Counter-clockwise convex hull, with points closer than Box2D's weld distance merged; empty when
// fewer than three corners or no area remain. Mirrored outlines come out with the right winding.
std::vector<b2Vec2> convexHull(const std::vector<b2Vec2>& points);

// Creates the fixtures of one collider outline on `body`; `toBody` maps the outline's space into
// the body frame. Degenerate parts (zero size) make no fixture.
void createFixtures(b2Body& body, const ColliderShape& shape, const Affine2& toBody,
                    const b2FixtureDef& def, std::vector<b2Fixture*>& out, Log& log,
                    std::string_view owner);

}  // namespace hh::detail
