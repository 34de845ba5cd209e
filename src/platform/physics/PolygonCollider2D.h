#pragma once

#include "Collider2D.h"

namespace hh {

// One convex outline of at most 8 points. A concave outline collides as its convex hull; one
// with more than 8 hull points is refused with a log line.
class PolygonCollider2D final : public Collider2D {
    HH_COMPONENT(PolygonCollider2D)

  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

    ColliderShape localShape() const override;
    void visitFields(FieldVisitor& v) override;

  private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace hh
