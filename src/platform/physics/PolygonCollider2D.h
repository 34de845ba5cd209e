#pragma once

#include "OutlineCollider2D.h"

namespace hh {

// One convex outline of at most 8 points. A concave outline collides as its convex hull; one
// with more than 8 hull points is refused with a log line.
class PolygonCollider2D final : public OutlineCollider2D {
    HH_COMPONENT(PolygonCollider2D)

  public:
    PolygonCollider2D()
        : OutlineCollider2D(ColliderShape::Kind::Polygon,
                            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}
};

}  // namespace hh
