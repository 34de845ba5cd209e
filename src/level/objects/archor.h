#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hh {

class PlayerController;

// Marks a character's hook anchor. The anchor travels under whatever the hook caught, so
// objects that go away hand it back to its character's group before they take it with them.
class archor : public Component {
    HH_COMPONENT(archor)
  public:
    void visitFields(FieldVisitor& v) override;

    // Re-parents every child named "Archor" of `object` under its character's group.
    static void handBackAnchors(GameObject& object);
    // The same, and each hooking character lets go for every player ("LostToy", buffered, so
    // players who come later see it too).
    static void releaseHooks(GameObject& object);

    Ref<PlayerController> Mycharacter;
};

}  // namespace hh
