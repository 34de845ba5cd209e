#pragma once

#include <set>

#include "platform/core/Component.h"

namespace hh {

// Base of the widgets that react to touches. The event system calls these with the finger that
// pressed; several fingers may hold one widget (the hammer button while aiming with another).
class Selectable : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    bool isPressed() const { return !fingers_.empty(); }

    virtual void pointerDown(int fingerId, Vec2 screenPoint);
    virtual void pointerUp(int fingerId, Vec2 screenPoint);
    virtual void pointerDrag(int /*fingerId*/, Vec2 /*screenPoint*/) {}
    virtual void click(int /*fingerId*/) {}

    void onDisable() override;

  protected:
    void visitSelectableFields(FieldVisitor& v) { v.field("interactable", interactable_); }

  private:
    std::set<int> fingers_;
    bool interactable_ = true;
};

}  // namespace hh
