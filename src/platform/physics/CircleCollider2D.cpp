#include "CircleCollider2D.h"
#include "detail/FieldAccess.h"

namespace hh {

void CircleCollider2D::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

ColliderShape CircleCollider2D::localShape() const {
    return {ColliderShape::Kind::Circle, {offset()}, radius_};
}

void CircleCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    detail::fieldVia(v, "radius", radius_, *this, &CircleCollider2D::setRadius);
}

}  // namespace hh
