#pragma once

#include "Collider2D.h"

namespace hh {

// A collider given by a list of points in its object's space (plus the offset).
class OutlineCollider2D : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    ColliderShape localShape() const override;
    void visitFields(FieldVisitor& v) override;

  protected:
    OutlineCollider2D(ColliderShape::Kind kind, std::vector<Vec2> points)
        : kind_(kind), points_(std::move(points)) {}

  private:
    ColliderShape::Kind kind_;
    std::vector<Vec2> points_;
};

}  // namespace hh
