/*
 * Converts between world and screen coordinates through one matrix, built from the camera's
 * position and its pixels per unit. Screen-to-world uses the inverse of that matrix, and the
 * overloads without a size ask the World's Screen service for it.
 */
#include "Camera.h"

#include "Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hh {

Camera* Camera::main(const World& world) {
    Camera* fallback = nullptr;
    for (Camera* c : world.findAll<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

Affine2 Camera::worldToScreenMatrix(Vec2 screen) const {
    float ppu = pixelsPerUnit(screen);
    Vec2 c = transform().position().xy();
    // The camera's position lands mid-screen: at 60 pixels per unit on a 1280 wide screen, camera
    // x = 2 gives an offset of 640 - 120 = 520, and world x = 2 maps to 120 + 520 = 640.
    return {ppu, 0, 0, ppu, screen.x / 2 - c.x * ppu, screen.y / 2 - c.y * ppu};
}

Vec3 Camera::screenToWorldPoint(Vec3 s, Vec2 screen) const {
    // Needs a screen height above zero, since a zero scale has no inverse.
    Vec2 w = worldToScreenMatrix(screen).inverse().apply(s.xy());
    return {w.x, w.y, transform().position().z + s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w, Vec2 screen) const {
    Vec2 s = worldToScreenMatrix(screen).apply(w.xy());
    return {s.x, s.y, w.z - transform().position().z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    return screenToWorldPoint(s, world().service<Screen>().size());
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    return worldToScreenPoint(w, world().service<Screen>().size());
}

}  // namespace hh
