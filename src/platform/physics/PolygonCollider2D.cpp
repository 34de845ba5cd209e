/*
 * Hands the point list to the shared outline helpers, asking for a Polygon shape rather than a
 * chain.
 */
#include "PolygonCollider2D.h"

namespace hh {

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    assignPoints(points_, std::move(points));
}

ColliderShape PolygonCollider2D::localShape() const {
    return offsetOutline(ColliderShape::Kind::Polygon, points_);
}

void PolygonCollider2D::visitFields(FieldVisitor& v) {
    visitPoints(v, points_);
}

}  // namespace hh
