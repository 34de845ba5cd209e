/*
 * Queues named events in memory and posts them in batches from a frame-end hook, one request at a
 * time. A batch stays at the front of the queue until its answer arrives, so a failure loses
 * nothing and the same events go again later. sending_ ties the two sides together: it tells the
 * answer how many front events to erase, and send() not to move the front meanwhile.
 */
#include "AnalyticsClient.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "StoreClient.h"
#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"

namespace hh {

AnalyticsClient::AnalyticsClient(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::FrameEnd, [this] { frame(); });
}

AnalyticsClient::~AnalyticsClient() {
    world_.removeLoopHook(hook_);
    // The response callback captures this, so a request still under way is cancelled before the
    // object goes.
    if (inFlight_)
        if (auto* web = world_.findService<WebRequests>()) web->cancel(inFlight_);
}

void AnalyticsClient::send(const std::string& name, std::optional<double> value) {
    world_.log().info("埋点 " + name);
    if (queue_.size() >= kMaxQueued) {
        if (sending_ > 0) return;  // the front is on its way; drop the newcomer instead
        queue_.pop_front();
    }
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    queue_.push_back({name, value, now});
}

void AnalyticsClient::frame() {
    if (inFlight_ || queue_.empty() || world_.time().realtimeSinceStartup() < retryAt_) return;
    nlohmann::json events = nlohmann::json::array();
    // With 120 events waiting, successive requests carry 50, 50 and 20.
    sending_ = std::min(queue_.size(), kBatch);
    for (size_t i = 0; i < sending_; ++i) {
        nlohmann::json e = {{"name", queue_[i].name}, {"time", queue_[i].time}};
        if (queue_[i].value) e["value"] = *queue_[i].value;
        events.push_back(e);
    }
    HttpRequest r;
    r.method = "POST";
    r.url = world_.service<ServiceAddresses>().accountsUrl + "/v1/analytics/events";
    r.body = nlohmann::json{{"events", events}}.dump();
    r.headers.push_back("Content-Type: application/json");
    if (auto* store = world_.findService<StoreClient>(); store && !store->sessionToken().empty())
        r.headers.push_back("Authorization: Bearer " + store->sessionToken());
    inFlight_ = world_.service<WebRequests>().send(std::move(r), [this](const HttpResponse& res) {
        inFlight_ = 0;
        // A 401 is retried like a server error or no answer, since a later attempt may carry
        // another session token.
        if (res.ok() || (res.status >= 400 && res.status < 500 && res.status != 401)) {
            // Stored, or refused for good: either way these events are done.
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(sending_));
        } else {
            retryAt_ = world_.time().realtimeSinceStartup() + 30;
        }
        sending_ = 0;
    });
}

}  // namespace hh
