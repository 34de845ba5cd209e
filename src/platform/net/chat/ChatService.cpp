/*
 * Keeps a World supplied with one chat client, serviced by a loop hook after the fixed steps. When
 * the link drops, the hook first plans a retry and in a later run replaces the client with a new
 * one that uses the same endpoint, name and listener. A pointer from open() or client() therefore
 * must not be held across frames.
 */
#include "ChatService.h"

#include <algorithm>

#include "platform/net/client/EnetClientTransport.h"

namespace hh {

namespace {
constexpr double kFirstRetrySeconds = 1;
constexpr double kLongestRetrySeconds = 8;
}  // namespace

ChatService::ChatService(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::AfterFixedSteps, [this] {
        if (!client_) return;
        client_->service();
        // The pause resets on the Welcome, not when a link is merely started, so a service that
        // never welcomes us still faces growing pauses.
        if (client_->connected()) retryDelaySeconds_ = kFirstRetrySeconds;
        reconnectWhenDue();
    });
}

ChatService::~ChatService() {
    // The hook captures this and must not outlive it.
    world_.removeLoopHook(hook_);
}

net::chat::ChatClient* ChatService::open(const std::string& userName) {
    // close() also clears the listener, so setListener() has to come after open().
    close();
    if (endpoint_.port == 0) {
        world_.log().warning("没有配置聊天服务");
        return nullptr;
    }
    userName_ = userName;
    retryDelaySeconds_ = kFirstRetrySeconds;
    retryAt_ = -1;
    return connect() ? client_.get() : nullptr;
}

bool ChatService::connect() {
    auto transport = factory_
                         ? factory_()
                         : std::make_unique<net::EnetClientTransport>(net::EnetClientOptions{});
    client_ = std::make_unique<net::chat::ChatClient>(std::move(transport));
    client_->setListener(listener_);
    if (client_->connect(endpoint_.host, endpoint_.port, endpoint_.ticket, userName_)) return true;
    world_.log().warning("无法连接聊天服务 " + endpoint_.host + ":" +
                         std::to_string(endpoint_.port));
    client_.reset();
    return false;
}

// Works in two steps: the first run after a loss sets the time, a later one acts on it. Repeated
// failures wait 1, 2, 4, 8 and then 8 seconds each.
void ChatService::reconnectWhenDue() {
    if (!client_->lostLink() || client_->refused()) return;
    double now = world_.time().realtimeSinceStartup();
    if (retryAt_ < 0) {
        retryAt_ = now + retryDelaySeconds_;
        return;
    }
    if (now < retryAt_) return;
    retryAt_ = -1;
    retryDelaySeconds_ = std::min(retryDelaySeconds_ * 2, kLongestRetrySeconds);
    world_.log().info("重新连接聊天服务");
    // A failed attempt leaves no client; keep the old one so the next frame plans another.
    auto previous = std::move(client_);
    if (!connect()) client_ = std::move(previous);
}

void ChatService::setListener(net::chat::ChatListener* listener) {
    listener_ = listener;
    if (client_) client_->setListener(listener);
}

bool ChatService::publish(const std::string& channel, const std::string& text) {
    if (!client_ || !client_->connected() || !client_->findChannel(channel)) {
        world_.log().info("聊天未连接，未发送: " + text);
        return false;
    }
    client_->publish(channel, text);
    return true;
}

void ChatService::close() {
    retryAt_ = -1;
    listener_ = nullptr;
    if (!client_) return;
    client_->setListener(nullptr);
    client_->disconnect();
    client_.reset();
}

}  // namespace hh
