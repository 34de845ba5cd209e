/*
 * Places a layer each frame at the camera's position scaled per axis, keeping the layer's own
 * depth.
 */
#include "Backgroud_Moving.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace hh {

void Backgroud_Moving::visitFields(FieldVisitor& v) {
    v.field("MainCam", MainCam);
    v.field("X_Speed", X_Speed);
    v.field("Y_Speed", Y_Speed);
}

void Backgroud_Moving::frameStep() {
    GameObject* cam = MainCam.get();
    if (!cam) {
        Camera* main = Camera::main(world());
        if (!main) return;
        cam = &main->gameObject();
        MainCam = cam;
    }
    Vec3 c = cam->transform().position();
    Vec3 here = transform().position();
    // With X_Speed 0.5 a camera at x 10 puts the layer at 5; a factor of 0 holds it at 0.
    Vec3 next{c.x * X_Speed, c.y * Y_Speed, here.z};
    if (!(next == here)) transform().setPosition(next);
}

}  // namespace hh
