#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Rigidbody2D;

// A braid hanging from a character: its first bone is pinned at a fixed offset from the body
// (the same on either facing) and the braid is drawn at twice the body's scale.
class Bianzi : public Component {
    HH_COMPONENT(Bianzi)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    static constexpr Vec2 kOffset{-0.66f, 0.94f};

    Ref<Rigidbody2D> mychara;  // the first child of the braid's great-grandparent
    Ref<Rigidbody2D> firstbone;
    Vec2 Juli = kOffset;
};

}  // namespace hh
