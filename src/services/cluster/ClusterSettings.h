#pragma once

#include <string>

#include "RedisDirectory.h"

namespace hh::cluster {

// hookhammer-server's settings for a deployment of several servers, as flags and settings-file
// lines; without `redis` the server stands alone.
struct ClusterOptions {
    std::string redis;  // host:port of the shared Redis
    std::string prefix = "hh:";
    std::string address;   // host:port clients reach this server on
    std::string serverId;  // default: the address
};

// True when `name` is one of these settings (then `ok` tells whether the value was good).
bool applyClusterSetting(ClusterOptions& o, const std::string& name, const std::string& value,
                         bool& ok);
std::string clusterHelpText();
// The directory's settings for a server bound to `bind`:`port`; false with a reason.
bool clusterSettings(const ClusterOptions& o, const std::string& bind, uint16_t port,
                     ClusterSettings& out, std::string& error);
// "host:port" split; false when malformed.
bool splitHostPort(const std::string& text, std::string& host, uint16_t& port);

}  // namespace hh::cluster
