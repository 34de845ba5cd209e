/*
 * Adds the room's component classes to the given registry by type alone; a new class needs its own
 * add line here as well as its include before content can name it this way.
 */
#include "RoomComponents.h"

#include "BoardButton.h"
#include "CharacterTouch.h"
#include "DesktopControls.h"
#include "HammerControls.h"
#include "HudAction.h"
#include "HudBinding.h"
#include "HudSlot.h"
#include "RoomButtons.h"
#include "platform/core/ComponentTypes.h"
#include "room/board/Time_Caculate.h"
#include "room/board/UIManager.h"

namespace hh {

void registerRoomComponents(ComponentTypes& types) {
    types.add<UIManager>();
    types.add<Time_Caculate>();
    types.add<DesktopControls>();
    types.add<RoomButtons>();
    types.add<HammerControls>();
    types.add<HudAction>();
    types.add<BoardButton>();
    types.add<HudBinding>();
    types.add<HudSlot>();
    types.add<CharacterTouch>();
}

}  // namespace hh
