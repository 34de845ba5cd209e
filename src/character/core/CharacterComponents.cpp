/*
 * Adds the player controller and its two view components to the type registry it is handed,
 * nothing more.
 */
#include "CharacterComponents.h"

#include "BodyReplicationView.h"
#include "PlayerController.h"
#include "TransformSyncView.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerCharacterComponents(ComponentTypes& types) {
    types.add<PlayerController>();
    types.add<BodyReplicationView>();
    types.add<TransformSyncView>();
}

}  // namespace hh
