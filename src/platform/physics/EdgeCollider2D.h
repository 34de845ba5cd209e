#pragma once

#include "OutlineCollider2D.h"

namespace hh {

// A two-sided polyline: one segment between each pair of neighbouring points.
class EdgeCollider2D final : public OutlineCollider2D {
    HH_COMPONENT(EdgeCollider2D)

  public:
    EdgeCollider2D() : OutlineCollider2D(ColliderShape::Kind::Chain, {{-0.5f, 0}, {0.5f, 0}}) {}
};

}  // namespace hh
