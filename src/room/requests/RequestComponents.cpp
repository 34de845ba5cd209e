/*
 * Adds the component classes of the player requests to the caller's type table in one call.
 */
#include "RequestComponents.h"

#include "MergeButton.h"
#include "PlayerRequests.h"
#include "platform/core/ComponentTypes.h"
#include "room/board/RequestBoard.h"

namespace hh {

void registerRequestComponents(ComponentTypes& types) {
    types.add<RequestBoard>();
    types.add<PlayerRequests>();
    types.add<MergeButton>();
}

}  // namespace hh
