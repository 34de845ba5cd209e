#pragma once

#include "Collider2D.h"

namespace hh {

// Under a non-uniform scale the radius follows the larger axis.
class CircleCollider2D final : public Collider2D {
    HH_COMPONENT(CircleCollider2D)

  public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape localShape() const override;
    void visitFields(FieldVisitor& v) override;

  private:
    float radius_ = 0.5f;
};

}  // namespace hh
