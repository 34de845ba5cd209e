/*
 * Maps a press or drag to a value and shows it. Both go through setFromScreen(), which finds the
 * position along the slider, and setValue(), which clamps, stores, redraws the fill and then
 * notifies.
 */
#include "Slider.h"

#include <algorithm>

#include "RectTransform.h"
#include "UiImage.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace hh {

void Slider::setValue(float v) {
    v = std::clamp(v, minValue_, maxValue_);
    // An unchanged value, such as a drag held past the end, fires no event.
    if (v == value_) return;
    value_ = v;
    showFill();
    onValueChanged.invoke(value_);
}

void Slider::pointerDown(int fingerId, Vec2 p) {
    Selectable::pointerDown(fingerId, p);
    setFromScreen(p);
}

void Slider::pointerDrag(int, Vec2 p) {
    setFromScreen(p);
}

void Slider::setFromScreen(Vec2 p) {
    auto placed = placeUi(gameObject(), world().service<Screen>().size());
    if (!placed || placed->rect.width <= 0) return;
    Vec2 local = placed->toScreen.inverse().apply(p);
    // Pressing 50 units into a width of 200 gives t = 0.25, so a range of 0 to 10 yields 2.5.
    // Points beyond the ends are clamped.
    float t = clamp01((local.x - placed->rect.x) / placed->rect.width);
    setValue(minValue_ + t * (maxValue_ - minValue_));
}

void Slider::showFill() {
    GameObject* f = fill_.get();
    // An empty range would divide by zero below.
    if (!f || maxValue_ <= minValue_) return;
    if (auto* img = f->getComponent<UiImage>())
        img->setFillAmount((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::visitFields(FieldVisitor& v) {
    visitSelectableFields(v);
    v.field("value", value_);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("fill", fill_);
}

}  // namespace hh
