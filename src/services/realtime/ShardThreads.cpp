/*
 * Builds and runs the additional shards of a server. start() sets up a host and a room server for
 * each shard on the calling thread, then gives each pair a thread that runs service passes until
 * stop() raises the flag and joins. The threads read statsLine_ without a lock, so setStatsLine
 * has to come before start().
 */
#include "ShardThreads.h"

namespace hh::realtime {

ShardThreads::ShardThreads(ShardHub& hub, ServerSettings settings, const net::Clock& clock,
                           LogSink log)
    : hub_(hub), settings_(std::move(settings)), clock_(clock), log_(std::move(log)) {}

ShardThreads::~ShardThreads() {
    stop();
}

bool ShardThreads::start(uint16_t port, const std::function<void(RoomServer&)>& configure,
                         std::string& error) {
    settings_.port = port;
    for (size_t i = 1; i < hub_.size(); ++i) {
        Shard shard;
        shard.host = std::make_unique<EnetServerHost>(settings_, log_);
        shard.host->setShard(i, hub_.size());
        shard.host->setWakeHandle(hub_.wakeHandle(i));
        if (!shard.host->start(error)) return false;
        shard.server = std::make_unique<RoomServer>(settings_, *shard.host, clock_, log_);
        shard.server->joinShards(hub_, i);
        if (configure) configure(*shard.server);
        shards_.push_back(std::move(shard));
    }
    // Threads start only once shards_ is complete: run() keeps a reference into the vector, which
    // a later push_back could move.
    for (size_t i = 0; i < shards_.size(); ++i)
        shards_[i].thread = std::thread([this, i] { run(i); });
    return true;
}

void ShardThreads::run(size_t index) {
    Shard& shard = shards_[index];
    auto times = net::ThreadTimes::current();
    uint64_t statsDueMs = clock_.nowMs() + statsEveryMs_;
    while (!stopping_.load(std::memory_order_relaxed)) {
        shard.host->servicePass(*shard.server, 5, clock_.nowMs());
        if (statsLine_ && statsEveryMs_ != 0 && clock_.nowMs() >= statsDueMs) {
            // Stepping from the due time, not from now, keeps the rhythm: due at 10000 and written
            // at 10040, the next is still due at 20000 for a 10000 ms interval.
            statsDueMs += statsEveryMs_;
            log_(statsLine_(*shard.host, *shard.server, times, index + 1));
            shard.host->resetPassStats();
        }
    }
    if (statsLine_) log_(statsLine_(*shard.host, *shard.server, times, index + 1));
    shard.host->shutdown(*shard.server, 500);
}

void ShardThreads::stop() {
    stopping_ = true;
    // A second call, as from the destructor after stop(), finds nothing joinable.
    for (Shard& shard : shards_)
        if (shard.thread.joinable()) shard.thread.join();
}

}  // namespace hh::realtime
