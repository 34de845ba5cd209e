#pragma once

#include "Selectable.h"
#include "Signal.h"

namespace hh {

// A click (press and release on the button), and press / release per finger for the buttons
// that are held (walking, jumping, the charged hammer).
class Button : public Selectable {
    HH_COMPONENT(Button)
  public:
    Signal<> onClick;
    Signal<int> onPointerDown;  // finger id
    Signal<int> onPointerUp;

    void pointerDown(int fingerId, Vec2 p) override;
    void pointerUp(int fingerId, Vec2 p) override;
    void click(int fingerId) override;
    void visitFields(FieldVisitor& v) override { visitSelectableFields(v); }
};

}  // namespace hh
