/*
 * Adds the six level object component types, among them the floating body and the network body
 * sync, to the given registry in one pass.
 */
#include "LevelObjectComponents.h"

#include "FloatingOBJ.h"
#include "RigidbodySyncView.h"
#include "RoomObj.h"
#include "RoomObj_Control.h"
#include "RotatingOBJ.h"
#include "archor.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerLevelObjectComponents(ComponentTypes& types) {
    types.add<RoomObj>();
    types.add<RoomObj_Control>();
    types.add<RotatingOBJ>();
    types.add<FloatingOBJ>();
    types.add<RigidbodySyncView>();
    types.add<archor>();
}

}  // namespace hh
