#pragma once

#include "platform/core/Component.h"

namespace hh {

// Makes a level a night level while active and enabled: the world is covered by `darkness`
// (its alpha is how dark), and every Light2D cuts a soft hole in it.
class NightDarkness : public Component {
    HH_COMPONENT(NightDarkness)
  public:
    Color darkness() const { return darkness_; }
    void setDarkness(Color c) { darkness_ = c; }
    void visitFields(FieldVisitor& v) override { v.field("darkness", darkness_); }

  private:
    Color darkness_{0.02f, 0.03f, 0.08f, 0.85f};
};

}  // namespace hh
