#include "BoxCollider2D.h"
#include "detail/FieldAccess.h"

namespace hh {

void BoxCollider2D::setSize(Vec2 size) {
    if (size.x == size_.x && size.y == size_.y) return;
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider2D::localShape() const {
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset();
    return {ColliderShape::Kind::Polygon,
            {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}},
            0};
}

void BoxCollider2D::visitFields(FieldVisitor& v) {
    Collider2D::visitFields(v);
    detail::fieldVia(v, "size", size_, *this, &BoxCollider2D::setSize);
}

}  // namespace hh
