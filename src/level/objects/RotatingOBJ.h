#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class Collider2D;

// A looping animated object (windmill, ferris wheel, saw). The hook finds it on the level
// board by its name and its moving parts by their names, which are unique within it.
class RotatingOBJ : public Component {
    HH_COMPONENT(RotatingOBJ)
  public:
    void start() override;
    void visitFields(FieldVisitor& v) override;

    // The child collider named `name`, at any depth; null when there is none.
    Collider2D* part(const std::string& name) const;

    float mystarttime = 0;
    int timelength = 10;
};

}  // namespace hh
