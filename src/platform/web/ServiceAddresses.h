#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/World.h"
#include "platform/net/protocol/Endpoints.h"

namespace hh {

struct RealtimeServerAddress {
    std::string host;
    uint16_t port = 0;
};

// Where the game finds its services and link targets: settings of the build or of the player's
// settings file, never constants in game code.
class ServiceAddresses final : public WorldService {
  public:
    explicit ServiceAddresses(World&) {}

    std::map<int, RealtimeServerAddress> realtimeServers = {
        {1, {net::kLoopbackAddress, net::kDefaultRoomPort}},
        {2, {net::kLoopbackAddress, net::kDefaultSecondRoomPort}}};
    // Accounts, friends and analytics; version.txt and blacklist.txt.
    std::string accountsUrl = loopbackUrl(net::kDefaultAccountsPort);
    std::string updateUrl = loopbackUrl(net::kDefaultUpdateFilesPort);
    // Link targets by name ("download", "updatePage", "reviews", "storePage", "microblog",
    // "serviceChat", "groupChat", "forumTopic", "socialPost", "vote").
    std::map<std::string, std::string> links;

    static std::string loopbackUrl(uint16_t port) {
        return std::string("http://") + net::kLoopbackAddress + ":" + std::to_string(port);
    }
    std::string link(const std::string& name) const {
        auto it = links.find(name);
        return it == links.end() ? std::string() : it->second;
    }
};

}  // namespace hh
