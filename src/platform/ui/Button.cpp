/*
 * Lets Selectable handle a press or release before the button's own listeners hear of it; clicks
 * go straight to onClick.
 */
#include "Button.h"

namespace hh {

void Button::pointerDown(int fingerId, Vec2 p) {
    Selectable::pointerDown(fingerId, p);
    onPointerDown.invoke(fingerId);
}

void Button::pointerUp(int fingerId, Vec2 p) {
    Selectable::pointerUp(fingerId, p);
    onPointerUp.invoke(fingerId);
}

void Button::click(int) {
    onClick.invoke();
}

}  // namespace hh
