#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class LineRenderer;

// A line drawn between two objects, wherever they move.
class UI_Linerender : public Component {
    HH_COMPONENT(UI_Linerender)
  public:
    void start() override;
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    Ref<GameObject> Point1, Point2;
    Ref<LineRenderer> Myline;
};

}  // namespace hh
