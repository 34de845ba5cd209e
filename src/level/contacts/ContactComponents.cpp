/*
 * Adds three contact component types to the registry it is handed and keeps no state itself.
 */
#include "ContactComponents.h"

#include "DeadBodyLook.h"
#include "InterActiveObj.h"
#include "movepoint.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerContactComponents(ComponentTypes& types) {
    types.add<InterActiveObj>();
    types.add<movepoint>();
    types.add<DeadBodyLook>();
}

}  // namespace hh
