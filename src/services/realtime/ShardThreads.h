#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EnetServerHost.h"
#include "RoomServer.h"
#include "ShardHub.h"
#include "platform/net/protocol/Clock.h"
#include "platform/net/protocol/ThreadTimes.h"

namespace hh::realtime {

// The shards after the first of a server with several service threads: each its own ENet
// host on the shared port and its own room server, serviced on a thread of its own. The first
// shard stays with the caller's loop.
class ShardThreads {
  public:
    using LogSink = std::function<void(std::string_view)>;
    // The periodic traffic line of one shard (the caller's format).
    using StatsLine = std::function<std::string(const EnetServerHost&, const RoomServer&,
                                                net::ThreadTimes& since, size_t shard)>;

    ShardThreads(ShardHub& hub, ServerSettings settings, const net::Clock& clock, LogSink log);
    ~ShardThreads();
    ShardThreads(const ShardThreads&) = delete;
    ShardThreads& operator=(const ShardThreads&) = delete;

    // Binds shards 1.. to `port` (the first shard's) and starts their threads; `configure`
    // gives each server its checks before any traffic. False with a reason.
    bool start(uint16_t port, const std::function<void(RoomServer&)>& configure,
               std::string& error);
    void setStatsLine(StatsLine line, uint64_t everyMs) {
        statsLine_ = std::move(line);
        statsEveryMs_ = everyMs;
    }
    // Ends the threads; each shard tells its clients that the server is going.
    void stop();

  private:
    struct Shard {
        std::unique_ptr<EnetServerHost> host;
        std::unique_ptr<RoomServer> server;
        std::thread thread;
    };
    void run(size_t index);

    ShardHub& hub_;
    ServerSettings settings_;
    const net::Clock& clock_;
    LogSink log_;
    StatsLine statsLine_;
    uint64_t statsEveryMs_ = 0;
    std::vector<Shard> shards_;  // shards_[i] is shard i + 1
    std::atomic<bool> stopping_{false};
};

}  // namespace hh::realtime
