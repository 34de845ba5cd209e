#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/Endpoints.h"

namespace hh {

namespace http {
class HttpServices;
}
namespace realtime {
class EnetServerHost;
class RoomServer;
}  // namespace realtime

// What `hookhammer` runs in its own process when no server is configured: the two room
// servers, the accounts service and the update files, all on loopback, with their database,
// files and ticket secret in the player's data folder. A second game on the same machine finds
// the first game's services answering on those ports and uses them.
class EmbeddedServices {
  public:
    struct Ports {
        uint16_t room1 = net::kDefaultRoomPort, room2 = net::kDefaultSecondRoomPort;
        uint16_t accounts = net::kDefaultAccountsPort, files = net::kDefaultUpdateFilesPort;
    };
    EmbeddedServices(World& world, Ports ports);
    ~EmbeddedServices();
    EmbeddedServices(const EmbeddedServices&) = delete;
    EmbeddedServices& operator=(const EmbeddedServices&) = delete;

    // Starts what is not already served on this machine and points the World's service
    // addresses at loopback. False with a reason when a service can be neither started nor
    // found.
    bool start(std::string& error);
    const Ports& ports() const { return ports_; }
    bool hostingAccounts() const { return hostingAccounts_; }
    http::HttpServices* httpServices() { return http_.get(); }  // null when another game hosts

  private:
    struct Room;
    void frame();
    std::string ticketSecret(const std::filesystem::path& folder);

    World& world_;
    Ports ports_;
    net::SteadyClock clock_;
    std::unique_ptr<http::HttpServices> http_;
    std::vector<std::unique_ptr<Room>> rooms_;
    World::HookId hook_ = 0;
    bool hostingAccounts_ = false;
};

}  // namespace hh
