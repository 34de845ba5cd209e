/*
 * Adds the character's concrete component classes to the given type registry in one pass.
 * CustomLooks is absent because it is abstract: its implementation CustomLookPart is added
 * instead, and PlayerController finds that through the interface when it wakes.
 */
#include "character/model/CharacterComponents.h"

#include "character/accessories/CameraZoom.h"
#include "character/accessories/Pose.h"
#include "character/accessories/Zoom_Camera.h"
#include "character/accessories/pifeng.h"
#include "character/accessories/tail_Test.h"
#include "character/look/CustomLookPart.h"
#include "character/model/PlayerController.h"
#include "character/net/BodyReplicationView.h"
#include "character/net/TransformSyncView.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerCharacterComponents(ComponentTypes& types) {
    types.add<PlayerController>();
    types.add<BodyReplicationView>();
    types.add<TransformSyncView>();
    types.add<CustomLookPart>();
    types.add<Pose>();
    types.add<CameraZoom>();
    types.add<Zoom_Camera>();
    types.add<pifeng>();
    types.add<tail_Test>();
}

}  // namespace hh
