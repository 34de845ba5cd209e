#include "ChatService.h"

#include "platform/net/client/EnetClientTransport.h"

namespace hh {

ChatService::ChatService(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::AfterFixedSteps, [this] {
        if (client_) client_->service();
    });
}

ChatService::~ChatService() {
    world_.removeLoopHook(hook_);
}

net::chat::ChatClient* ChatService::open(const std::string& userName) {
    close();
    if (endpoint_.port == 0) {
        world_.log().warning("没有配置聊天服务");
        return nullptr;
    }
    auto transport = factory_
                         ? factory_()
                         : std::make_unique<net::EnetClientTransport>(net::EnetClientOptions{});
    client_ = std::make_unique<net::chat::ChatClient>(std::move(transport));
    if (!client_->connect(endpoint_.host, endpoint_.port, endpoint_.ticket, userName)) {
        world_.log().warning("无法连接聊天服务 " + endpoint_.host + ":" +
                             std::to_string(endpoint_.port));
        client_.reset();
    }
    return client_.get();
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
    if (!client_) return;
    client_->setListener(nullptr);
    client_->disconnect();
    client_.reset();
}

}  // namespace hh
