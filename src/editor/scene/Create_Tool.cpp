#include "Create_Tool.h"

namespace hh::editor {

void Create_Tool::visitFields(FieldVisitor& v) {
    v.field("screenSize", screenSize);
}

void Create_Tool::afterFrame() {
    down_ = false;
    up_ = false;
    scroll_ = 0;
}

void Create_Tool::press(Vec2 screen, bool overUi) {
    position_ = screen;
    overUi_ = overUi;
    down_ = true;
    held_ = true;
}

void Create_Tool::moveTo(Vec2 screen, bool overUi) {
    position_ = screen;
    overUi_ = overUi;
}

void Create_Tool::release(Vec2 screen, bool overUi) {
    position_ = screen;
    overUi_ = overUi;
    held_ = false;
    up_ = true;
}

}  // namespace hh::editor
