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
// connection at a time: a level opens it and closing the level closes it.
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
    net::chat::ChatClient* client() { return client_.get(); }
    // Announcements of the game: published when connected and subscribed to `channel`, else
    // dropped with a log line (false).
    bool publish(const std::string& channel, const std::string& text);

  private:
    World& world_;
    ChatEndpoint endpoint_;
    TransportFactory factory_;
    std::unique_ptr<net::chat::ChatClient> client_;
    World::HookId hook_ = 0;
};

}  // namespace hh
