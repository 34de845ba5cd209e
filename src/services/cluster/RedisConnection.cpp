/*
 * Wraps one hiredis context so that a failed command, pipeline or read ends in the same state: the
 * reason kept in error_, the context freed and context_ null. append() queues a command and
 * reply() takes an answer; command() does one such pair, while pipeline() queues the whole batch
 * before it reads. readPending() instead collects what a subscription has pushed.
 */
#include "RedisConnection.h"

#include <hiredis/hiredis.h>

namespace hh::cluster {

void ReplyDeleter::operator()(redisReply* r) const {
    freeReplyObject(r);
}

RedisConnection::~RedisConnection() {
    close();
}

bool RedisConnection::connect(const std::string& host, int port, std::chrono::milliseconds timeout,
                              std::string& error) {
    close();
    // Whole seconds, then the rest in microseconds: 1500 ms becomes 1 s and 500000 us.
    timeval tv{static_cast<time_t>(timeout.count() / 1000),
               static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
    context_ = redisConnectWithTimeout(host.c_str(), port, tv);
    if (!context_ || context_->err) {
        // errstr lives inside the context, so it is copied before close() frees it; a null context
        // means the allocation failed.
        error = context_ ? context_->errstr : "out of memory";
        close();
        return false;
    }
    redisSetTimeout(context_, tv);
    redisEnableKeepAlive(context_);
    return true;
}

void RedisConnection::close() {
    if (context_) redisFree(context_);
    context_ = nullptr;
}

bool RedisConnection::append(const std::vector<std::string_view>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (auto a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    // This only fills hiredis's output buffer; the first redisGetReply() sends it.
    return redisAppendCommandArgv(context_, static_cast<int>(args.size()), argv.data(),
                                  lengths.data()) == REDIS_OK;
}

Reply RedisConnection::reply() {
    void* raw = nullptr;
    // A timeout counts as a failure too: on a kept connection the late answer would be taken for
    // the next command's.
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
        error_ = context_->errstr;
        close();
        return nullptr;
    }
    return Reply(static_cast<redisReply*>(raw));
}

Reply RedisConnection::command(const std::vector<std::string_view>& args) {
    if (!context_) return nullptr;
    if (!append(args)) {
        error_ = context_->errstr;
        close();
        return nullptr;
    }
    return reply();
}

std::vector<Reply> RedisConnection::pipeline(
    const std::vector<std::vector<std::string_view>>& commands) {
    std::vector<Reply> out;
    if (!context_) return out;
    for (const auto& c : commands)
        if (!append(c)) {
            error_ = context_->errstr;
            close();
            return {};
        }
    out.reserve(commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        Reply r = reply();
        if (!r) return {};
        out.push_back(std::move(r));
    }
    return out;
}

int RedisConnection::socket() const {
    return context_ ? context_->fd : -1;
}

bool RedisConnection::readPending(std::vector<Reply>& out) {
    if (!context_) return false;
    if (redisBufferRead(context_) != REDIS_OK) {
        error_ = context_->errstr;
        close();
        return false;
    }
    for (;;) {
        void* raw = nullptr;
        if (redisGetReplyFromReader(context_, &raw) != REDIS_OK) {
            error_ = context_->errstr;
            close();
            return false;
        }
        // No complete reply is left; a partial one stays in the reader until more bytes arrive.
        if (!raw) return true;
        out.emplace_back(static_cast<redisReply*>(raw));
    }
}

}  // namespace hh::cluster
