/*
 * Registers the bomb, the mine and its field, and the brick and its wall in the caller's type
 * table.
 */
#include "ExplosiveComponents.h"

#include "Brick.h"
#include "Brickregion.h"
#include "Dilei.h"
#include "Dileiregion.h"
#include "platform/core/ComponentTypes.h"
#include "zhadan.h"

namespace hh {

void registerExplosiveComponents(ComponentTypes& types) {
    types.add<zhadan>();
    types.add<Dilei>();
    types.add<Dileiregion>();
    types.add<Brick>();
    types.add<Brickregion>();
}

}  // namespace hh
