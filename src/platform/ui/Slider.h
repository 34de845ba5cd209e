#pragma once

#include "Selectable.h"
#include "Signal.h"

namespace hh {

class RectTransform;

// A horizontal value between minValue and maxValue, set by pressing or dragging along it;
// `fill` (an image) shows the value as its fill amount.
class Slider : public Selectable {
    HH_COMPONENT(Slider)
  public:
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);

    void pointerDown(int fingerId, Vec2 p) override;
    void pointerDrag(int fingerId, Vec2 p) override;
    void awake() override { showFill(); }
    void visitFields(FieldVisitor& v) override;

  private:
    void setFromScreen(Vec2 p);
    void showFill();
    float value_ = 0, minValue_ = 0, maxValue_ = 1;
    Ref<GameObject> fill_;
};

}  // namespace hh
