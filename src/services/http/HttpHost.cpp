#include "HttpHost.h"

#include <httplib.h>

#include <sys/socket.h>

#include <algorithm>

namespace hh::http {

HttpHost::HttpHost(HttpHostOptions options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    size_t threads = options_.threads ? options_.threads : 1;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_payload_max_length(options_.maxBodyBytes);
    // Headers and body go out as separate writes: without this each answer waits for the
    // client's delayed acknowledgement (about 40 ms).
    server_->set_tcp_nodelay(true);
    server_->set_read_timeout(options_.readTimeoutSeconds, 0);
    server_->set_write_timeout(options_.readTimeoutSeconds, 0);
    // The first request of a connection waits under the same limit: below a second a slow
    // client's request would be dropped unanswered.
    server_->set_keep_alive_timeout(std::max(options_.keepAliveSeconds, 1));
    // The library's default shares the port (SO_REUSEPORT): a second service on a taken port
    // would then bind, and the kernel would spread connections over two services with two
    // different session stores. Address reuse alone still lets a restart bind at once.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

HttpHost::~HttpHost() {
    stop();
}

bool HttpHost::start(std::string& error) {
    int port = options_.port == 0
                   ? server_->bind_to_any_port(options_.bind)
                   : (server_->bind_to_port(options_.bind, options_.port) ? options_.port : -1);
    if (port <= 0) {
        error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
        return false;
    }
    port_ = static_cast<uint16_t>(port);
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // A stop() before the accept loop runs would be lost and leave the loop waiting forever.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
    return true;
}

void HttpHost::stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace hh::http
