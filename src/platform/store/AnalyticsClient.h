#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/core/World.h"

namespace hh {

// Design events for the analytics sink. send() only queues; batches go out in the background
// from the frame loop, and a failed batch waits and goes again, so no scene ever waits or
// fails on analytics. The queue is bounded: the oldest events give way.
class AnalyticsClient final : public WorldService {
  public:
    explicit AnalyticsClient(World& world);
    ~AnalyticsClient() override;

    void send(const std::string& name, std::optional<double> value = std::nullopt);
    size_t queued() const { return queue_.size(); }
    bool busy() const { return inFlight_ != 0; }

  private:
    struct Event {
        std::string name;
        std::optional<double> value;
        int64_t time;
    };
    void frame();

    World& world_;
    std::deque<Event> queue_;
    size_t sending_ = 0;  // events of the queue's front in the request under way
    uint64_t inFlight_ = 0;
    double retryAt_ = 0;
    World::HookId hook_ = 0;
    static constexpr size_t kMaxQueued = 500;
    static constexpr size_t kBatch = 50;
};

}  // namespace hh
