/*
 * Computes where interface objects land on the screen. placeUi() climbs to the nearest canvas,
 * which supplies the first rectangle and screen mapping, and on the way back down each
 * RectTransform carves its own rectangle out of its parent's. The offset setters express the same
 * position and size as edges, and contains() runs a placement backwards for hit tests.
 */
#include "RectTransform.h"

#include <array>

#include "Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace hh {

Vec2 RectTransform::offsetMax() const {
    // With position 10, size 100 and pivot 0.5 the upper edge is at 10 + 50 = 60.
    return anchoredPosition_ + Vec2(sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y));
}

// Moves the lower-left corner and keeps the upper-right one fixed. With size 100, position 0 and
// pivot 0.5, going from -50 to -30 gives d = 20, size 80 and position 10, so the far edge stays at
// 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vec2(d.x * (1 - pivot_.x), d.y * (1 - pivot_.y));
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta_ += d;
    // Shifting by the pivot's share of the growth keeps the lower-left corner where it was.
    anchoredPosition_ += Vec2(d.x * pivot_.x, d.y * pivot_.y);
}

// Changes only the anchors: pivot, position and size stay, and an unknown name alters nothing.
bool RectTransform::setAnchorPreset(std::string_view name) {
    struct Preset {
        std::string_view name;
        Vec2 min, max;
    };
    static constexpr std::array<Preset, 10> kPresets = {{
        {"bottom-left", {0, 0}, {0, 0}},
        {"bottom", {0.5f, 0}, {0.5f, 0}},
        {"bottom-right", {1, 0}, {1, 0}},
        {"left", {0, 0.5f}, {0, 0.5f}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"right", {1, 0.5f}, {1, 0.5f}},
        {"top-left", {0, 1}, {0, 1}},
        {"top", {0.5f, 1}, {0.5f, 1}},
        {"top-right", {1, 1}, {1, 1}},
        {"stretch", {0, 0}, {1, 1}},
    }};
    for (auto& p : kPresets) {
        if (p.name != name) continue;
        anchorMin_ = p.min, anchorMax_ = p.max;
        return true;
    }
    return false;
}

void RectTransform::visitFields(FieldVisitor& v) {
    // A preset is a shorthand for the anchors; explicit anchors given with it win.
    std::string preset;
    v.field("anchor", preset);
    if (!preset.empty()) setAnchorPreset(preset);
    v.field("anchorMin", anchorMin_);
    v.field("anchorMax", anchorMax_);
    v.field("pivot", pivot_);
    v.field("anchoredPosition", anchoredPosition_);
    v.field("sizeDelta", sizeDelta_);
}

bool UiPlacement::contains(Vec2 p) const {
    // Testing in layout space lets one plain rectangle check serve scaled and world-space elements
    // alike; the edges count as inside.
    Vec2 local = toScreen.inverse().apply(p);
    return local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y &&
           local.y <= rect.y + rect.height;
}

std::optional<UiPlacement> placeUi(const GameObject& object, Vec2 screen) {
    if (auto* canvas = object.getComponent<Canvas>()) {
        UiPlacement p;
        p.canvas = canvas;
        if (canvas->mode() == Canvas::Mode::Screen) {
            float s = Canvas::scaleFor(screen);
            // The height comes out as 1080 and the width follows the aspect: 1440 × 1080 pixels
            // gives 1440 units, 3840 × 2160 gives 1920.
            p.rect = {0, 0, screen.x / s, screen.y / s};
            p.toScreen = {s, 0, 0, s, 0, 0};
            return p;
        }
        Camera* camera = Camera::main(object.world());
        if (!camera) return std::nullopt;
        auto* rt = object.getComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta() : Vec2{100, 100};
        Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
        // Laid out around the pivot, so the object's own origin falls on it.
        p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        p.toScreen = camera->worldToScreenMatrix(screen) * object.transform().localToWorld();
        return p;
    }
    const Transform* parentT = object.transform().parent();
    // The climb ran out of parents without meeting a canvas; the null passes down through the
    // callers.
    if (!parentT) return std::nullopt;
    auto parent = placeUi(parentT->gameObject(), screen);
    if (!parent) return std::nullopt;
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return parent;  // a plain grouping object takes its parent's place
    const Rect& P = parent->rect;
    // a0 and a1 are the anchor points inside the parent's rectangle. When they coincide the size
    // is sizeDelta alone; when they are apart it is added to the gap. In a parent 400 wide at x 0,
    // anchors 0 and 1 with sizeDelta -20 give a width of 380; with pivot 0.5 and position 0 the
    // pivot is at 200 and the left edge at 10.
    Vec2 a0{P.x + P.width * rt->anchorMin().x, P.y + P.height * rt->anchorMin().y};
    Vec2 a1{P.x + P.width * rt->anchorMax().x, P.y + P.height * rt->anchorMax().y};
    Vec2 size = (a1 - a0) + rt->sizeDelta();
    Vec2 pv = rt->pivot();
    Vec2 pivotPos = a0 + Vec2((a1.x - a0.x) * pv.x, (a1.y - a0.y) * pv.y) + rt->anchoredPosition();
    Vec3 s = object.transform().localScale();
    // Moves the pivot to the origin, scales, and moves it back, so the pivot stays put. The scale
    // goes into toScreen while rect stays unscaled, and children inherit it through their parent's
    // mapping.
    Affine2 scaleAboutPivot = Affine2{1, 0, 0, 1, pivotPos.x, pivotPos.y} *
                              Affine2{s.x, 0, 0, s.y, 0, 0} *
                              Affine2{1, 0, 0, 1, -pivotPos.x, -pivotPos.y};
    UiPlacement p;
    p.canvas = parent->canvas;
    p.rect = {pivotPos.x - size.x * pv.x, pivotPos.y - size.y * pv.y, size.x, size.y};
    p.toScreen = parent->toScreen * scaleAboutPivot;
    return p;
}

}  // namespace hh
