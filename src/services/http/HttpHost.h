#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace hh::http {

struct HttpHostOptions {
    std::string bind = "127.0.0.1";
    uint16_t port = 0;  // 0: any free port
    size_t threads = 8;
    size_t maxBodyBytes = 16 * 1024;
    int readTimeoutSeconds = 5;
    // How long an idle connection is kept for its next request; stopping waits for it too.
    int keepAliveSeconds = 5;
};

// One HTTP server (cpp-httplib) listening on its own thread pool. Routes are added to
// server() before start().
class HttpHost {
  public:
    explicit HttpHost(HttpHostOptions options);
    ~HttpHost();
    HttpHost(const HttpHost&) = delete;
    HttpHost& operator=(const HttpHost&) = delete;

    httplib::Server& server() { return *server_; }
    // Binds and starts serving; false with a reason when the address cannot be bound.
    bool start(std::string& error);
    void stop();
    uint16_t port() const { return port_; }
    const std::string& bind() const { return options_.bind; }

  private:
    HttpHostOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    uint16_t port_ = 0;
};

}  // namespace hh::http
