/*
 * Adds the race's match controller to the caller's component registry.
 */
#include "RaceComponents.h"

#include "platform/core/ComponentTypes.h"
#include "zonghuo.h"

namespace hh {

void registerRaceComponents(ComponentTypes& types) {
    types.add<zonghuo>();
}

}  // namespace hh
