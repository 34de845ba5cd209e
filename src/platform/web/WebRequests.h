#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace hh {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    long timeoutMs = 10000;
};

struct HttpResponse {
    int status = 0;  // 0: no answer (connection or protocol error, see `error`)
    std::string body;
    std::string error;  // curl's text when no answer came
    bool ok() const { return status >= 200 && status < 300; }
};

// The World's web requests over libcurl's multi interface. Transfers advance a little every
// frame without blocking it, and every completion is delivered on the main thread at the
// start of a frame, as any other engine callback.
class WebRequests final : public WorldService {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit WebRequests(World& world);
    ~WebRequests() override;

    uint64_t send(HttpRequest request, Callback done);
    uint64_t get(const std::string& url, Callback done);
    // Drops a transfer; its callback is never called.
    void cancel(uint64_t id);
    // Drops every transfer and closes its connection.
    void cancelAll();
    size_t inFlight() const { return transfers_.size(); }
    // Advances transfers and delivers completions (also called by the frame hook).
    void poll();

  private:
    struct Transfer;
    World& world_;
    void* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    uint64_t nextId_ = 1;
    World::HookId hook_ = 0;
};

}  // namespace hh
