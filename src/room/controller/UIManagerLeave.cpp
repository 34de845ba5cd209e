// Leaving the level: out of the room, after which the game goes back to its start scene. Without
// a room (an offline level) the start scene is loaded at once.
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/voice/VoiceService.h"
#include "room/board/UIManager.h"

namespace hh {

void UIManager::Leave() {
    // Out of the voice room first, so that nobody hears a player who is no longer there.
    if (Voice && Voice->activeInHierarchy())
        if (auto* voice = world().findService<VoiceService>(); voice && voice->client())
            if (voice->client()->isRoomEntered()) voice->client()->exitRoom();
    auto* realtime = world().findService<RealtimeService>();
    if (realtime && realtime->configured() && realtime->client().inRoom()) {
        realtime->client().leaveRoom();
        return;
    }
    if (world().scenes().has("Login")) world().scenes().load("Login");
}

}  // namespace hh
