/*
 * Exchanges the canvas's settings with a field visitor, carrying the mode as text.
 */
#include "Canvas.h"

namespace hh {

void Canvas::visitFields(FieldVisitor& v) {
    std::string mode = mode_ == Mode::World ? "World" : "Screen";
    v.field("renderMode", mode);
    // Text other than "World" selects Screen.
    mode_ = mode == "World" ? Mode::World : Mode::Screen;
    v.field("sortingOrder", sortingOrder_);
}

}  // namespace hh
