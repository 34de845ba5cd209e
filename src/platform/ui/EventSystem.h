#pragma once

#include <map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace hh {

class Canvas;
class InputField;
class ScrollList;
class Selectable;

// Routes touches to interface widgets, per finger: a press goes to the widget under it, a
// release calls it clicked when still over it. Only what is shown catches touches: objects
// active in the hierarchy, enabled graphics marked as raycast targets, on active canvases,
// topmost first. Runs at every frame start from the World's input; tests may also inject
// pointer events directly.
class EventSystem : public WorldService {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    void pointerDown(int fingerId, Vec2 screenPoint);
    void pointerMove(int fingerId, Vec2 screenPoint);
    void pointerUp(int fingerId, Vec2 screenPoint);
    void pointerCancel(int fingerId);

    // The topmost raycast target at a screen point, or null.
    GameObject* raycast(Vec2 screenPoint) const;
    bool isPointerOverUI(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }
    // For a current touch of the World's input.
    bool isPointerOverUI(int fingerId) const;

    void focus(InputField* field);
    InputField* focused() const { return focused_.get(); }

    // Reads this frame's touches, typed text and editing keys.
    void process();

  private:
    Selectable* selectableAt(Vec2 p) const;
    ScrollList* scrollListAt(Vec2 p) const;
    std::vector<Canvas*> canvasesTopFirst() const;

    World& world_;
    World::HookId hook_ = 0;
    struct Press {
        Ref<Selectable> target;
        Ref<ScrollList> list;
        Vec2 last;
    };
    std::map<int, Press> presses_;
    Ref<InputField> focused_;
    int blink_ = 0;
};

}  // namespace hh
