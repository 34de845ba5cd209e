#pragma once

#include "platform/core/Component.h"

namespace hh {

// A local effect that removes itself once it is `destroytime` seconds old; not networked.
class Deleteauto : public Component {
    HH_COMPONENT(Deleteauto)
  public:
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    float destroytime = 6;
    float time = 0;
};

}  // namespace hh
