/*
 * Stretches a two-point line between two objects by copying their positions into the renderer
 * every frame.
 */
#include "UI_Linerender.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace hh {

void UI_Linerender::visitFields(FieldVisitor& v) {
    v.field("Point1", Point1);
    v.field("Point2", Point2);
    v.field("Myline", Myline);
}

void UI_Linerender::start() {
    Myline = gameObject().getComponent<LineRenderer>();
}

void UI_Linerender::frameStep() {
    LineRenderer* line = Myline.get();
    GameObject* a = Point1.get();
    GameObject* b = Point2.get();
    // With an end or the renderer missing nothing is updated, so the line keeps its last
    // positions.
    if (!line || !a || !b) return;
    if (line->positionCount() != 2) line->setPositionCount(2);
    line->setPosition(0, a->transform().position());
    line->setPosition(1, b->transform().position());
}

}  // namespace hh
