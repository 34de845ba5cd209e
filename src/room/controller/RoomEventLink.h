#pragma once

#include "platform/core/Ref.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class UIManager;
namespace net {
class RealtimeClient;
}

// The board's ear on the room: the player list follows players entering and leaving, and the
// server's acceptance of the moderator password opens the kick field.
class RoomEventLink final : public net::RealtimeListener {
  public:
    explicit RoomEventLink(UIManager& board) : board_(&board) {}
    ~RoomEventLink() override;
    RoomEventLink(const RoomEventLink&) = delete;
    RoomEventLink& operator=(const RoomEventLink&) = delete;

    void attach(net::RealtimeClient& client);
    bool attached() const { return client_ != nullptr; }

    void onPlayerEnteredRoom(const net::PlayerInfo& player) override;
    void onPlayerLeftRoom(const net::PlayerInfo& player) override;
    void onModeratorVerified() override;
    void onOperationFailed(net::Op op, int32_t code, const std::string& message) override;

  private:
    Ref<UIManager> board_;
    net::RealtimeClient* client_ = nullptr;
};

}  // namespace hh
