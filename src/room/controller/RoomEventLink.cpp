/*
 * Carries events of the network room to the level's board. attach registers the link with a
 * client; from then on each callback looks the board up through its Ref and does nothing if it is
 * gone. The destructor ends the registration.
 */
#include "RoomEventLink.h"

#include "platform/core/World.h"
#include "platform/net/client/RealtimeClient.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/UIManager.h"

namespace hh {

RoomEventLink::~RoomEventLink() {
    // `client_` may point to a client already replaced, so it is only compared here, and used once
    // the service proves to hold that same one.
    auto* service = world_.findService<RealtimeService>();
    if (client_ && service && service->configured() && &service->client() == client_)
        client_->removeListener(this);
}

bool RoomEventLink::attach(net::RealtimeClient& client) {
    // Repeated calls with one client are harmless: the listener is registered once.
    if (client_ == &client) return false;
    client_ = &client;
    client.addListener(this);
    return true;
}

void RoomEventLink::onPlayerEnteredRoom(const net::PlayerInfo&) {
    // The player is not passed on; the board learns only that the membership changed.
    if (UIManager* board = board_.get()) board->KickPlayer();
}

void RoomEventLink::onPlayerLeftRoom(const net::PlayerInfo&) {
    if (UIManager* board = board_.get()) board->KickPlayer();
}

void RoomEventLink::onModeratorVerified() {
    if (UIManager* board = board_.get()) board->moderatorVerified();
}

void RoomEventLink::onOperationFailed(net::Op op, int32_t code, const std::string& message) {
    // A wrong password shows nothing; the log keeps why for the moderator.
    if (op != net::Op::ModeratorKick) return;
    if (UIManager* board = board_.get())
        board->world().log().info("管理员踢人未成功: " + message + " (" + std::to_string(code) +
                                  ")");
}

}  // namespace hh
