#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class SpriteRenderer;

// A pose figure under a character: when it first shows it takes the character's look as it is
// then (a custom look included), so the figure looks like the body it stands for.
class Pose : public Component {
    HH_COMPONENT(Pose)
  public:
    void start() override;
    void visitFields(FieldVisitor& v) override;

    std::vector<Ref<SpriteRenderer>> Arms, Characters, Foots, Hammers;
    Color SkinColor{1, 1, 1, 1};
};

}  // namespace hh
