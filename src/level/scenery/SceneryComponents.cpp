/*
 * Adds the scenery component classes, from the fruit and its spawner to the dragon and the
 * two-point line, to the caller's type registry.
 */
#include "SceneryComponents.h"

#include "Backgroud_Moving.h"
#include "Bianzi.h"
#include "GuoziType.h"
#include "UI_Linerender.h"
#include "dragoncontrol.h"
#include "guozi.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerSceneryComponents(ComponentTypes& types) {
    types.add<guozi>();
    types.add<GuoziType>();
    types.add<Backgroud_Moving>();
    types.add<Bianzi>();
    types.add<dragoncontrol>();
    types.add<UI_Linerender>();
}

}  // namespace hh
