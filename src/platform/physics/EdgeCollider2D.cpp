/*
 * Hands the point list to the shared outline helpers, asking for a Chain shape so the points stay
 * a polyline.
 */
#include "EdgeCollider2D.h"

namespace hh {

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
    assignPoints(points_, std::move(points));
}

ColliderShape EdgeCollider2D::localShape() const {
    return offsetOutline(ColliderShape::Kind::Chain, points_);
}

void EdgeCollider2D::visitFields(FieldVisitor& v) {
    visitPoints(v, points_);
}

}  // namespace hh
