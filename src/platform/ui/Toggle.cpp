/*
 * Flips a stored state on click and shows or hides a graphic to match.
 */
#include "Toggle.h"

#include "platform/core/GameObject.h"

namespace hh {

void Toggle::setIsOn(bool on) {
    // Setting the same state again notifies nobody.
    if (on == isOn_) return;
    // The graphic is updated first, so listeners see it in its new state.
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::click(int) {
    setIsOn(!isOn_);
}

void Toggle::showGraphic() {
    if (GameObject* g = graphic_.get()) g->setActive(isOn_);
}

void Toggle::visitFields(FieldVisitor& v) {
    visitSelectableFields(v);
    v.field("isOn", isOn_);
    v.field("graphic", graphic_);
}

}  // namespace hh
