/*
 * Turns command-line style options into checked cluster settings. applyClusterSetting takes them
 * one at a time, and clusterSettings then combines them with the bind address and port.
 */
#include "ClusterSettings.h"

#include <charconv>

namespace hh::cluster {

bool splitHostPort(const std::string& text, std::string& host, uint16_t& port) {
    // Splitting at the last colon keeps a host that contains colons whole: "cache:6379" gives
    // "cache" and 6379.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    std::string_view digits(text.data() + colon + 1, text.size() - colon - 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The digits must reach the end of the text, so "6379x" fails, as do an empty port, 0 and
    // 70000, which does not fit 16 bits. The host may already be overwritten by then.
    return ec == std::errc() && end == digits.data() + digits.size() && port != 0;
}

// The return value says whether the name is known, and ok whether its value was accepted. A
// refused value leaves the option unchanged.
bool applyClusterSetting(ClusterOptions& o, const std::string& name, const std::string& value,
                         bool& ok) {
    std::string host;
    uint16_t port = 0;
    ok = true;
    if (name == "redis") {
        // An empty value is valid and means no Redis.
        ok = value.empty() || splitHostPort(value, host, port);
        if (ok) o.redis = value;
    } else if (name == "redis-prefix") {
        o.prefix = value;
    } else if (name == "cluster-address") {
        ok = splitHostPort(value, host, port);
        if (ok) o.address = value;
    } else if (name == "server-id") {
        ok = !value.empty() && value.size() <= 128 &&
             value.find_first_of(std::string("\x1f\n\r\0", 4)) == std::string::npos;
        if (ok) o.serverId = value;
    } else {
        return false;
    }
    return true;
}

std::string clusterHelpText() {
    return "Several servers (same forms):\n"
           "  --redis HOST:PORT\n      the Redis that the servers of a deployment share (default "
           "none: this server stands alone)\n"
           "  --redis-prefix TEXT\n      prefix of every key and channel (default hh:)\n"
           "  --cluster-address HOST:PORT\n      where clients reach this server's room service "
           "(default the bind address and port; needed when bound to 0.0.0.0)\n"
           "  --server-id TEXT\n      unique name of this server (default the cluster address)\n";
}

bool clusterSettings(const ClusterOptions& o, const std::string& bind, uint16_t port,
                     ClusterSettings& out, std::string& error) {
    uint16_t redisPort = 0;
    if (!splitHostPort(o.redis, out.redisHost, redisPort)) {
        error = "--redis needs HOST:PORT";
        return false;
    }
    out.redisPort = redisPort;
    out.prefix = o.prefix;
    if (!o.address.empty()) {
        splitHostPort(o.address, out.host, out.port);
    } else if (bind != "0.0.0.0" && bind != "::" && !bind.empty()) {
        out.host = bind;
        out.port = port;
    } else {
        error =
            "with --redis, set --cluster-address HOST:PORT (the address clients reach "
            "this server on; it is bound to " +
            bind + ")";
        return false;
    }
    // Without an explicit id, host "game1" and port 5055 give "game1:5055".
    out.serverId = o.serverId.empty() ? out.host + ":" + std::to_string(out.port) : o.serverId;
    return true;
}

}  // namespace hh::cluster
