#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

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

    // The object of the character whose hook this is (the one carrying its PlayerController):
    // level objects need only its place and its networked object, so they do not depend on
    // the character.
    Ref<GameObject> Mycharacter;
};

}  // namespace hh
