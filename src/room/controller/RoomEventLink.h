#pragma once

#include "platform/core/Ref.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class UIManager;
class World;
namespace net {
class RealtimeClient;
}

// The board's ear on the room: the player list follows players entering and leaving, and the
// server's acceptance of the moderator password opens the kick field.
class RoomEventLink final : public net::RealtimeListener {
  public:
    RoomEventLink(World& world, UIManager& board) : world_(world), board_(&board) {}
    ~RoomEventLink() override;
    RoomEventLink(const RoomEventLink&) = delete;
    RoomEventLink& operator=(const RoomEventLink&) = delete;

    // Listens to the World's current client; true when that is a newly attached one. A client
    // replaced since (the realtime service set up anew) is gone and is left alone.
    bool attach(net::RealtimeClient& client);

    void onPlayerEnteredRoom(const net::PlayerInfo& player) override;
    void onPlayerLeftRoom(const net::PlayerInfo& player) override;
    void onModeratorVerified() override;
    void onOperationFailed(net::Op op, int32_t code, const std::string& message) override;

  private:
    World& world_;
    Ref<UIManager> board_;
    net::RealtimeClient* client_ = nullptr;
};

}  // namespace hh
