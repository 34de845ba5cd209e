/*
 * Adds the prop component classes to the type registry that the caller passes in.
 */
#include "PropComponents.h"

#include "Balloon.h"
#include "CreateDaoju.h"
#include "Deleteauto.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerPropComponents(ComponentTypes& types) {
    types.add<Balloon>();
    types.add<CreateDaoju>();
    types.add<Deleteauto>();
}

}  // namespace hh
