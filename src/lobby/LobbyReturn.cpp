/*
 * Keeps one listener on the realtime client and, when the room is left, loads the "Login" scene
 * unless that scene is already active or the game does not have it.
 */
#include "LobbyReturn.h"

#include "platform/net/client/RealtimeClient.h"
#include "platform/net/world/RealtimeService.h"

namespace hh {

LobbyReturn::~LobbyReturn() {
    if (auto* rt = world_.findService<RealtimeService>(); rt && rt->configured())
        rt->client().removeListener(this);
}

void LobbyReturn::watch(net::RealtimeClient& client) {
    // Once per client, however often the lobby is opened.
    client.removeListener(this);
    client.addListener(this);
}

void LobbyReturn::onLeftRoom() {
    if (world_.scenes().activeName() != "Login" && world_.scenes().has("Login"))
        world_.scenes().load("Login");
}

}  // namespace hh
