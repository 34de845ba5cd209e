#pragma once

#include "platform/core/Component.h"

namespace hh {

// A message panel that hides itself `delay` seconds (game time) after it is shown.
class Notice : public Component {
    HH_COMPONENT(Notice)
  public:
    float delay() const { return delay_; }
    void setDelay(float s) { delay_ = s; }
    void onEnable() override;
    void visitFields(FieldVisitor& v) override { v.field("delay", delay_); }

  private:
    float delay_ = 2;
};

}  // namespace hh
