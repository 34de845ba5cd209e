#pragma once

#include "Collider2D.h"

namespace hh {

class BoxCollider2D final : public Collider2D {
    HH_COMPONENT(BoxCollider2D)

  public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    ColliderShape localShape() const override;
    void visitFields(FieldVisitor& v) override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace hh
