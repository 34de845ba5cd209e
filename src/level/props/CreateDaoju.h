#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class PlayerController;

// An item dispenser: a zone that gives the player who walks in one item of its own, taking
// back the one a dispenser gave that player before. Nothing is given in a room with items off.
class CreateDaoju : public Component {
    HH_COMPONENT(CreateDaoju)
  public:
    void onTriggerEnter(Collider2D& other) override;
    void visitFields(FieldVisitor& v) override;

    // Whether the room has items on (the room's "道具" switch, read into the level's board).
    static bool itemsOn(World& world);
    // Gives the player of `character` (owned here) the item `templateName` at `at`, owned by
    // that player, after taking back the one given before; null when items are off or the
    // template could not be created. The in-room item buttons can give items the same way.
    static GameObject* give(PlayerController& character, const std::string& templateName, Vec3 at);

    std::string CreateDaoju_Name;
    Ref<GameObject> CreatePosition;
};

}  // namespace hh
