#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ChatClient.h"
#include "platform/core/World.h"

namespace hh {

// Where this game's chat service is and how it proves who the player is.
struct ChatEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = 0;   // 0: no chat service configured
    std::string ticket;  // the session ticket the room service also takes
};

// A World's connection to the chat service, serviced in the network dispatch phase. One
// connection at a time: a level opens it and closing the level closes it. A connection that
// drops (not one the service refused) is made again after a pause that doubles up to 8 s; the
// listener hears onChatConnected again and joins its channels anew.
class ChatService final : public WorldService {
  public:
    using TransportFactory = std::function<std::unique_ptr<net::ClientTransport>()>;

    explicit ChatService(World& world);
    ~ChatService() override;

    void configure(ChatEndpoint endpoint) { endpoint_ = std::move(endpoint); }
    const ChatEndpoint& endpoint() const { return endpoint_; }
    // Tests run the chat over the in-memory network.
    void setTransportFactory(TransportFactory factory) { factory_ = std::move(factory); }

    // Connects as `userName` (the name a development service without tickets stamps). Null,
    // with a log line, when no service is configured or it cannot be reached.
    net::chat::ChatClient* open(const std::string& userName);
    void close();
    // Kept across reconnections.
    void setListener(net::chat::ChatListener* listener);
    net::chat::ChatClient* client() { return client_.get(); }
    // Announcements of the game: published when connected and subscribed to `channel`, else
    // dropped with a log line (false).
    bool publish(const std::string& channel, const std::string& text);

  private:
    bool connect();
    void reconnectWhenDue();

    World& world_;
    ChatEndpoint endpoint_;
    TransportFactory factory_;
    std::unique_ptr<net::chat::ChatClient> client_;
    net::chat::ChatListener* listener_ = nullptr;
    std::string userName_;
    double retryDelaySeconds_ = 1;
    double retryAt_ = -1;  // realtime of the next attempt; negative while none is planned
    World::HookId hook_ = 0;
};

}  // namespace hh
