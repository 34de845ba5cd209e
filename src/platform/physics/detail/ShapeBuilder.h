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

// A collider's outline in its body frame (`toBody` maps the outline's space there): a polygon's
// hull, a circle as {centre, (radius, 0)}, a chain's points. Mirrored or flipped shapes that
// cover the same ground give the same outline, so comparing outlines avoids needless rebuilds.
std::vector<Vec2> bodyOutline(const ColliderShape& shape, const Affine2& toBody);
bool sameOutline(const std::vector<Vec2>& a, const std::vector<Vec2>& b);

// Creates the fixtures of one body-frame outline on `body`. Degenerate parts (zero size) make
// no fixture.
void createFixtures(b2Body& body, const ColliderShape& shape, const std::vector<Vec2>& outline,
                    const b2FixtureDef& def, std::vector<b2Fixture*>& out, Log& log,
                    std::string_view owner);

}  // namespace hh::detail
