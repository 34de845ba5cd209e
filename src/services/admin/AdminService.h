#pragma once

#include <memory>
#include <string>

#include "StatusBoard.h"
#include "services/http/HttpHost.h"

namespace hh::admin {

struct AdminSettings {
    std::string bind = "127.0.0.1";
    uint16_t port = 0;
    // Required on every request when set, and required to be set when `bind` is not loopback.
    std::string token;
};

// The operator's HTTP port: "/" the status page, "/status.json", "/metrics" (Prometheus) and
// "/health". Read-only; it shows what the StatusBoard holds.
class AdminService {
  public:
    AdminService(AdminSettings settings, const StatusBoard& board);
    ~AdminService();
    AdminService(const AdminService&) = delete;
    AdminService& operator=(const AdminService&) = delete;

    // False with a reason when the port cannot be bound or a token is missing.
    bool start(std::string& error);
    void stop();
    uint16_t port() const { return host_ ? host_->port() : 0; }

  private:
    AdminSettings settings_;
    const StatusBoard& board_;
    std::unique_ptr<http::HttpHost> host_;
};

bool isLoopbackAddress(std::string_view bind);
// Whether an Authorization header carries `token` (compared in constant time).
bool tokenMatches(std::string_view authorization, std::string_view token);

}  // namespace hh::admin
