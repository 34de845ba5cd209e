#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh::editor {

// The editor's one pointer, read as the primary button whatever index is asked for. The input
// layer (or a test) feeds it before the frame step; edges last for one frame. Screen positions
// are pixels from the bottom-left corner.
class Create_Tool : public Component {
    HH_COMPONENT(Create_Tool)
  public:
    void visitFields(FieldVisitor& v) override;
    void afterFrame() override;

    bool ClickUIorNot() const { return overUi_; }
    bool GetMouseButtonDown(int) const { return down_; }
    bool GetMouseButton(int) const { return held_; }
    bool GetMouseButtonUp(int) const { return up_; }
    Vec2 mousePosition() const { return position_; }
    // The "Mouse ScrollWheel" axis of this frame: positive scrolls forward.
    float scrollWheel() const { return scroll_; }

    void press(Vec2 screen, bool overUi = false);
    void moveTo(Vec2 screen, bool overUi = false);
    void release(Vec2 screen, bool overUi = false);
    void scroll(float amount) { scroll_ += amount; }

    Vec2 screenSize{1920, 1080};

  private:
    Vec2 position_;
    float scroll_ = 0;
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    bool overUi_ = false;
};

}  // namespace hh::editor
