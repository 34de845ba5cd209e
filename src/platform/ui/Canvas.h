#pragma once

#include "platform/core/Component.h"

namespace hh {

// The root of an interface. Screen canvases use a 1920 × 1080 reference layout scaled by the
// screen's height (a 1080-high layout, as the game measures its buttons) and are drawn over
// the world; world canvases sit in the scene at their object's transform (name labels, chat
// bubbles), one canvas unit per local unit.
class Canvas : public Component {
    HH_COMPONENT(Canvas)
  public:
    enum class Mode { Screen, World };
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    Mode mode() const { return mode_; }
    void setMode(Mode m) { mode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    // Reference pixels to screen pixels.
    static float scaleFor(Vec2 screen) { return screen.y / kReferenceHeight; }

    void visitFields(FieldVisitor& v) override;

  private:
    Mode mode_ = Mode::Screen;
    int sortingOrder_ = 0;
};

}  // namespace hh
