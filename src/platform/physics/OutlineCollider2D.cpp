/*
 * Stores the outline's points and builds the shape from a copy moved by the offset, so the stored
 * points stay as they were set.
 */
#include "OutlineCollider2D.h"

#include <algorithm>

#include "detail/FieldAccess.h"

namespace hh {

void OutlineCollider2D::setPoints(std::vector<Vec2> points) {
    // This form of std::equal compares lengths too, so a list with points added or removed counts
    // as changed.
    if (std::equal(points.begin(), points.end(), points_.begin(), points_.end(),
                   [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }))
        return;
    points_ = std::move(points);
    shapeChanged();
}

ColliderShape OutlineCollider2D::localShape() const {
    ColliderShape shape{kind_, {}, 0};
    for (Vec2 p : points_) shape.points.push_back(p + offset());
    return shape;
}

void OutlineCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    detail::fieldVia(v, "points", points_, *this, &OutlineCollider2D::setPoints);
}

}  // namespace hh
