/*
 * Answers the editor's questions about pointer, wheel and screen by asking the World's services at
 * each call, so it keeps no input state of its own.
 */
#include "Create_Tool.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

namespace hh::editor {

void Create_Tool::awake() {
    // A hit test put in before awake is kept. The default one captures the World and not this
    // component.
    if (overInterface) return;
    World* owner = &world();
    overInterface = [owner](Vec2 p) { return owner->service<EventSystem>().isPointerOverUI(p); };
}

Vec2 Create_Tool::screenSize() const {
    return world().service<Screen>().size();
}

Input& Create_Tool::input() const {
    return world().service<Input>();
}
bool Create_Tool::GetMouseButtonDown(int) const {
    return input().getMouseButtonDown(0);
}
bool Create_Tool::GetMouseButton(int) const {
    return input().getMouseButton(0);
}
bool Create_Tool::GetMouseButtonUp(int) const {
    return input().getMouseButtonUp(0);
}
Vec2 Create_Tool::mousePosition() const {
    return input().mousePosition();
}
float Create_Tool::scrollWheel() const {
    return input().axis("Mouse ScrollWheel");
}

}  // namespace hh::editor
