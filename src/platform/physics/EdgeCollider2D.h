#pragma once

#include "Collider2D.h"

namespace hh {

// A two-sided polyline: one segment between each pair of neighbouring points.
class EdgeCollider2D final : public Collider2D {
    HH_COMPONENT(EdgeCollider2D)

  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    ColliderShape localShape() const override;
    void visitFields(FieldVisitor& v) override;

  private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace hh
