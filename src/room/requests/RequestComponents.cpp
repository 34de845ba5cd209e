#include "RequestComponents.h"

#include "ActionMenu.h"
#include "PlayerRequests.h"
#include "RequestPanels.h"
#include "platform/core/ComponentTypes.h"
#include "room/board/RequestBoard.h"

namespace hh {

void registerRequestComponents(ComponentTypes& types) {
    types.add<RequestBoard>();
    types.add<PlayerRequests>();
    types.add<ActionMenu>();
    types.add<RequestPanels>();
}

}  // namespace hh
