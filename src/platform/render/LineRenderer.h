#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace hh {

// A polyline through world-space points (local to the object when useWorldSpace is off), with a
// width in world units and the colour of its own material instance.
class LineRenderer : public Component {
    HH_COMPONENT(LineRenderer)
  public:
    const std::vector<Vec3>& positions() const { return positions_; }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void setPositionCount(int n) { positions_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void setPosition(int index, Vec3 p);
    void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }

    Color color() const { return color_; }
    void setColor(Color c) {
        if (!(c == color_)) color_ = c;
    }
    float width() const { return width_; }
    void setWidth(float w) { width_ = w; }
    bool useWorldSpace() const { return useWorldSpace_; }
    int sortingOrder() const { return sortingOrder_; }

    void visitFields(FieldVisitor& v) override;

  private:
    std::vector<Vec3> positions_;
    Color color_ = Color::white();
    float width_ = 0.05f;
    bool useWorldSpace_ = true;
    int sortingOrder_ = 0;
};

}  // namespace hh
