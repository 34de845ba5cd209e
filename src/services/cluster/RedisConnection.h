#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace hh::cluster {

struct ReplyDeleter {
    void operator()(redisReply* r) const;
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// One blocking connection to Redis (hiredis) with a timeout on every call, used by one thread.
// Arguments travel as binary-safe strings; a failed call leaves the connection closed, and the
// owner connects again.
class RedisConnection {
  public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    bool connect(const std::string& host, int port, std::chrono::milliseconds timeout,
                 std::string& error);
    void close();
    bool connected() const { return context_ != nullptr; }

    // One command and its reply; null (and closed) when the connection failed.
    Reply command(const std::vector<std::string_view>& args);
    // Several commands in one round trip; the replies in order, or empty on failure.
    std::vector<Reply> pipeline(const std::vector<std::vector<std::string_view>>& commands);

    // Subscriber side: the socket for poll(), and the messages waiting after it was readable.
    int socket() const;
    bool readPending(std::vector<Reply>& out);
    const std::string& lastError() const { return error_; }

  private:
    bool append(const std::vector<std::string_view>& args);
    Reply reply();

    redisContext* context_ = nullptr;
    std::string error_;
};

}  // namespace hh::cluster
