#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {
class Input;
}

namespace hh::editor {

// The editor's one pointer, read from the World's input as the primary button whatever index is
// asked for. Screen positions are pixels from the bottom-left corner.
class Create_Tool : public Component {
    HH_COMPONENT(Create_Tool)
  public:
    void awake() override;

    // Whether the pointer is over a widget of the interface, as the interface answers it.
    bool ClickUIorNot() const { return overInterface && overInterface(mousePosition()); }
    bool GetMouseButtonDown(int) const;
    bool GetMouseButton(int) const;
    bool GetMouseButtonUp(int) const;
    Vec2 mousePosition() const;
    // The "Mouse ScrollWheel" axis of this frame: positive scrolls forward.
    float scrollWheel() const;

    // The size of the picture the pointer moves over, in pixels.
    Vec2 screenSize() const;

    // True for screen points on one of the interface's widgets; the interface's own hit test
    // unless a caller puts another one in.
    std::function<bool(Vec2)> overInterface;

  private:
    Input& input() const;
};

}  // namespace hh::editor
