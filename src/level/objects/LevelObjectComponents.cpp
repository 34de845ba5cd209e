#include "LevelObjectComponents.h"

#include "RoomObj.h"
#include "RotatingOBJ.h"
#include "archor.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerLevelObjectComponents(ComponentTypes& types) {
    types.add<RoomObj>();
    types.add<RotatingOBJ>();
    types.add<archor>();
}

}  // namespace hh
