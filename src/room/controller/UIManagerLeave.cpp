// Leaving the level: out of the room, after which the game goes back to its start scene. Without
// a room (an offline level) the start scene is loaded at once.
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/UIManager.h"

namespace hh {

void UIManager::Leave() {
    auto* realtime = world().findService<RealtimeService>();
    if (realtime && realtime->configured() && realtime->client().inRoom()) {
        realtime->client().leaveRoom();
        return;
    }
    if (world().scenes().has("Login")) world().scenes().load("Login");
}

}  // namespace hh
