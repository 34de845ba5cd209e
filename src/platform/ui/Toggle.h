#pragma once

#include "Selectable.h"
#include "Signal.h"

namespace hh {

// An on/off switch; `graphic` (the check mark) is shown while on.
class Toggle : public Selectable {
    HH_COMPONENT(Toggle)
  public:
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void click(int fingerId) override;
    void awake() override { showGraphic(); }
    void visitFields(FieldVisitor& v) override;

  private:
    void showGraphic();
    bool isOn_ = false;
    Ref<GameObject> graphic_;
};

}  // namespace hh
