/*
 * Turns pinches and wheel turns into one clamped distance and shows it as the camera's size.
 * frameStep gathers the input and raises zoomed_ on a change; afterFrame applies the distance and
 * lowers the flag again, so it leaves the camera alone in frames without a zoom.
 */
#include "character/accessories/Zoom_Camera.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameTime.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace hh {

void Zoom_Camera::visitFields(FieldVisitor& v) {
    v.field("distance", distance);
    v.field("scaleFactor", scaleFactor);
    v.field("maxDistance", maxDistance);
    v.field("minDistance", minDistance);
    v.field("camera", camera);
}

void Zoom_Camera::start() {
    if (!camera) camera = Camera::main(world());
    if (Camera* c = camera.get()) m_CameraOffset = c->transform().position();
}

void Zoom_Camera::frameStep() {
    auto* input = world().findService<Input>();
    if (!input) return;
    float before = distance;
    if (input->touchCount() >= 2) {
        const Touch& t1 = input->touch(0);
        const Touch& t2 = input->touch(1);
        Vec2 p1 = t1.position, p2 = t2.position;
        if (t1.fingerId != finger1_ || t2.fingerId != finger2_) {
            // A new pair starts from where its fingers are, not from the last pair.
            finger1_ = t1.fingerId;
            finger2_ = t2.fingerId;
        } else if (t1.phase == TouchPhase::Moved || t2.phase == TouchPhase::Moved) {
            // Fingers going from 100 to 120 apart give a spread of 20; with scaleFactor 1 and a
            // frame of 0.02 s, distance falls by 0.4.
            float spread = Vec2::distance(p1, p2) - Vec2::distance(oldPosition1, oldPosition2);
            distance -= spread * scaleFactor * world().time().deltaTime();
        }
        oldPosition1 = p1;
        oldPosition2 = p2;
    } else {
        // Makes the next two fingers count as a new pair.
        finger1_ = finger2_ = -1;
    }
    distance -= input->axis("Mouse ScrollWheel") * kDistancePerScroll;
    distance = std::clamp(distance, minDistance, maxDistance);
    // Compared after the clamp, so pushing on at a limit changes nothing.
    if (distance != before) zoomed_ = true;
}

void Zoom_Camera::afterFrame() {
    Camera* c = camera.get();
    if (!c || !zoomed_) return;
    zoomed_ = false;
    Vec3 at = c->transform().position();
    // Only z comes from the start position.
    c->transform().setPosition({at.x, at.y, m_CameraOffset.z - distance});
    c->setOrthographicSize(distance * kSizePerDistance);
}

}  // namespace hh
