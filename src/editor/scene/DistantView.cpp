/*
 * Shifts a background layer each frame by a share of its target's motion since the last shift.
 */
#include "DistantView.h"

#include "platform/core/GameObject.h"

namespace hh::editor {

void DistantView::visitFields(FieldVisitor& v) {
    v.field("target", target);
    v.field("isX", isX);
    v.field("isY", isY);
    v.field("speedX", speedX);
    v.field("speedY", speedY);
}

void DistantView::start() {
    if (target) initPos = target->transform().position().xy();
}

void DistantView::frameStep() {
    if (!target) return;
    Vec2 now = target->transform().position().xy();
    // At speedX 0.5 a target going from x 2 to 6 moves the layer by 2.
    float dx = isX ? (now.x - initPos.x) * speedX : 0;
    float dy = isY ? (now.y - initPos.y) * speedY : 0;
    if (dx == 0 && dy == 0) return;
    Vec3 p = transform().position();
    transform().setPosition(Vec3{p.x + dx, p.y + dy, p.z});
    initPos = now;
}

}  // namespace hh::editor
