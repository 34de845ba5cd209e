#include "Create_Tool.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace hh::editor {

void Create_Tool::visitFields(FieldVisitor& v) {
    v.field("screenSize", screenSize);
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
