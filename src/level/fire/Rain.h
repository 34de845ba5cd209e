#pragma once

#include "platform/core/Component.h"

namespace hh {

// A rain drop: a room-owned object that the host removes after `destroytime` seconds. A host
// that takes over removes the drops it now owns, counting from when they became its own.
class Rain : public Component {
    HH_COMPONENT(Rain)
  public:
    void frameStep() override;
    void visitFields(FieldVisitor& v) override;

    float destroytime = 1;
    float time = 0;

  private:
    bool gone_ = false;
};

}  // namespace hh
