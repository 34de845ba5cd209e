#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class EdgeCollider2D;
class LineRenderer;

// A laser beam along the emitter's up axis (and down, unless `Half`) that stops at the first
// obstacle; its edge collider covers the visible beam. Runs on every copy.
class jiguang : public Component {
    HH_COMPONENT(jiguang)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    int Length = 5;
    int Mymask = 0;  // layer mask of what stops the beam
    Ref<LineRenderer> LR;
    Ref<EdgeCollider2D> Colli;
    std::vector<Vec2> v2list;
    bool Half = false;

  private:
    Vec2 beamEnd(Vec2 from, Vec2 direction) const;
};

}  // namespace hh
