#pragma once

#include "platform/core/Component.h"

namespace hh {

// The placement holder of a level's room objects. Each child is a placeholder named after a
// network template, standing where that object starts. When the level opens, the host creates
// the watchdog "RoomOBJ_Control" and then one room-owned object per child, in child order, so
// every device registers them in the same order; the placeholders themselves are never shown.
class RoomObj_Control : public Component {
    HH_COMPONENT(RoomObj_Control)
  public:
    void start() override;
    void visitFields(FieldVisitor& v) override;

    int moveobj_Recovertime = 30;
};

}  // namespace hh
