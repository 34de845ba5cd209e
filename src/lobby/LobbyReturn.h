#pragma once

#include "platform/core/World.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

namespace net {
class RealtimeClient;
}

// Brings the player back to the login scene, where the lobby is, whenever the room is left
// for any reason while a level plays. It lives as long as the World, so it outlasts the
// level scenes that replace the lobby.
class LobbyReturn final : public WorldService, public net::RealtimeListener {
  public:
    explicit LobbyReturn(World& world) : world_(world) {}
    ~LobbyReturn() override;
    // Follows this client (a new client after a reconfiguration replaces the old one).
    void watch(net::RealtimeClient& client);
    void onLeftRoom() override;

  private:
    World& world_;
};

}  // namespace hh
